// The first visit: every file of the site comes once (the service worker's
// offline copy is the one the page fetched, or fetched once for it); only
// what the first screen needs comes before the first frame, the other
// pictures and the page-maker after it; the loading's progress moves from
// the start on a slow link; and the page may be zoomed.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { serveSite, launch, openSite, siteDir } from './lib.mjs';

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser?.close(); });

const siteFiles = () => fs.readdirSync(siteDir).filter((n) => fs.statSync(path.join(siteDir, n)).isFile());

test('the first visit sends each file once, the first screen\'s before the first frame and the rest after it', { timeout: 60000 }, async () => {
  const site = await serveSite();
  try {
    const distinct = siteFiles().reduce((sum, n) => sum + fs.statSync(path.join(siteDir, n)).size, 0);
    const { page, context } = await openSite(browser, site.url);
    // Every file is kept for offline use.
    const files = siteFiles().length;
    await page.evaluate(async (n) => {
      for (;;) {
        const names = await caches.keys();
        if (names.length === 1 && (await (await caches.open(names[0])).keys()).length >= n) return;
        await new Promise((r) => setTimeout(r, 50));
      }
    }, files);
    const sent = site.served.sent.reduce((sum, s) => sum + s.bytes, 0);
    const twice = site.served.sent.filter((s, i, all) => s.bytes > 0 && all.findIndex((t) => t.path === s.path) !== i);
    console.log(`the first visit: ${(sent / 1024).toFixed(1)} KiB sent for ${(distinct / 1024).toFixed(1)} KiB of files ` +
      `(${(sent / distinct).toFixed(3)}); sent again: ${twice.map((s) => `${s.path} (${s.bytes})`).join(', ') || 'none'}`);
    assert.ok(sent <= 1.1 * distinct, `${sent} bytes sent for ${distinct} bytes of files`);

    // When each file was sent, against the first frame.
    const firstFrame = await page.evaluate(() => performance.timeOrigin + window.pembol.firstFrame);
    const before = site.served.sent.filter((s) => s.at <= firstFrame).map((s) => s.path.slice(1));
    const program = await page.evaluate(() => document.querySelector('meta[name="pembol-program"]').content);
    const maker = await page.evaluate(() => document.querySelector('meta[name="pembol-pagemaker"]').content);
    const scripts = await page.evaluate(() => document.querySelector('meta[name="pembol-page"]').content);
    for (const later of [`${program}.pictures`, `${maker}.wasm`, `${maker}.js`, 'makepage-worker.js']) {
      assert.ok(!before.includes(later), `${later} came before the first frame`);
    }
    for (const first of [`${program}.js`, `${program}.wasm`, `${scripts}.js`]) {
      assert.ok(before.includes(first), `${first} came after the first frame`);
    }
    await context.close();
  } finally {
    await site.close();
  }
});

test('on a slow link the progress moves from the start', { timeout: 60000 }, async () => {
  const site = await serveSite();
  try {
    const context = await browser.newContext({ serviceWorkers: 'block' });
    // The progress bar's value, sampled from the first moment of the page.
    await context.addInitScript(() => {
      const seen = [];
      Object.defineProperty(window, '__progress', { value: seen });
      const look = () => {
        const bar = document.getElementById('loading-progress');
        if (bar) seen.push([performance.now(), bar.value]);
        if (!window.pembol || window.pembol.firstFrame === undefined) setTimeout(look, 20);
      };
      look();
    });
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    await cdp.send('Network.enable');
    await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
    await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 750e3 / 8 });
    await page.goto(site.url);
    await page.waitForFunction(() => window.pembol && window.pembol.firstFrame !== undefined, null, { timeout: 30000 });
    const { seen, frame } = await page.evaluate(() => ({ seen: window.__progress, frame: window.pembol.firstFrame }));
    const moving = seen.find(([, v]) => v > 0);
    const values = new Set(seen.map(([, v]) => v.toFixed(2)));
    console.log(`first frame after ${frame.toFixed(0)} ms; the progress first moved at ${moving ? moving[0].toFixed(0) : '-'} ms; ${values.size} steps`);
    // It moves with the bytes as they come, not all at once at the end: the
    // bar is seen part way (under half) before the first frame. (Not by time:
    // a busy machine runs the page's scripts later, the bytes come as they do.)
    assert.ok(seen.some(([, v]) => v > 0 && v < 0.5), 'the progress never showed the first half of the load');
    assert.ok(values.size >= 5, `the progress took only ${values.size} steps`);
    await context.close();
  } finally {
    await site.close();
  }
});

// A grown-up can enlarge the page (a sheet's small print): the viewport
// allows zoom, while the screen keeps a pinch to itself (touch.test.mjs:
// a pinch of two fingers there fills nothing). Headless Chromium pinches as
// a touchpad does (its touch pinch does not zoom at all).
test('the page may be zoomed, but not by a pinch on the screen', { timeout: 60000 }, async () => {
  const site = await serveSite();
  try {
    const context = await browser.newContext({ viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true, deviceScaleFactor: 2 });
    const { page } = await openSite(browser, site.url, { context });
    const viewport = await page.evaluate(() => document.querySelector('meta[name=viewport]').content);
    assert.doesNotMatch(viewport, /maximum-scale|user-scalable\s*=\s*(no|0)/, viewport);
    const cdp = await context.newCDPSession(page);
    const scale = () => page.evaluate(() => window.visualViewport.scale);
    const screen = await page.locator('#screen').boundingBox();
    await cdp.send('Input.synthesizePinchGesture', { x: screen.x + screen.width / 2, y: screen.y + screen.height / 2,
      scaleFactor: 2, relativeSpeed: 400, gestureSourceType: 'mouse' });
    assert.equal(await scale(), 1, 'a pinch on the screen zoomed the page');
    const bar = await page.locator('#bar').boundingBox();
    await cdp.send('Input.synthesizePinchGesture', { x: bar.x + bar.width / 2, y: bar.y + bar.height / 2,
      scaleFactor: 2, relativeSpeed: 400, gestureSourceType: 'mouse' });
    await page.waitForFunction(() => window.visualViewport.scale > 1.2);
    await context.close();
  } finally {
    await site.close();
  }
});
