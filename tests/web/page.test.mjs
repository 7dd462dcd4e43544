// The page around the screen: the canvas scaled to the largest whole scale
// that fits (smaller than 1 on a small phone), centred, sharp, no scroll bars,
// keys reaching the program, and the site installable and working offline.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { serveSite, launch, openSite, assertScreen, settled } from './lib.mjs';

let site, browser;
before(async () => { site = await serveSite(); browser = await launch(); });
after(async () => { await browser?.close(); await site?.close(); });

const sizes = [
  // viewport, device pixels per CSS pixel, expected CSS width of the canvas
  { viewport: { width: 1920, height: 1080 }, dpr: 1, width: 1280 },
  { viewport: { width: 1280, height: 1024 }, dpr: 1, width: 1280 },
  { viewport: { width: 800, height: 600 }, dpr: 1, width: 640 },
  { viewport: { width: 1024, height: 768 }, dpr: 2, width: 960 },   // 3 device pixels per screen pixel
  { viewport: { width: 360, height: 640 }, dpr: 1, width: 360 },    // a phone upright: scaled down to fit
];

test('the screen is scaled by whole steps to fit, centred, without scroll bars', { timeout: 90000 }, async () => {
  for (const s of sizes) {
    const context = await browser.newContext({ viewport: s.viewport, deviceScaleFactor: s.dpr });
    const { page, errors } = await openSite(browser, site.url, { context });
    const box = await page.locator('#screen').boundingBox();
    const label = `${s.viewport.width}x${s.viewport.height}@${s.dpr}`;
    assert.ok(Math.abs(box.width - s.width) < 0.01, `${label}: canvas ${box.width} wide, expected ${s.width}`);
    assert.ok(Math.abs(box.height - s.width * 0.75) < 0.01, `${label}: canvas ${box.height} high`);
    const barTop = await page.locator('#bar').evaluate((b) => b.getBoundingClientRect().top);
    assert.ok(Math.abs(box.x + box.width / 2 - s.viewport.width / 2) < 1, `${label}: not centred across`);
    assert.ok(Math.abs(box.y + box.height / 2 - barTop / 2) < 1, `${label}: not centred up and down`);
    const page2 = await page.evaluate(() => {
      const d = document.documentElement;
      const c = getComputedStyle(document.getElementById('screen'));
      const screen = document.getElementById('screen');
      // false from dispatchEvent: the page turned the browser's own action down.
      const menu = screen.dispatchEvent(new MouseEvent('contextmenu', { bubbles: true, cancelable: true }));
      const zoom = screen.dispatchEvent(new WheelEvent('wheel', { ctrlKey: true, deltaY: -100, bubbles: true, cancelable: true }));
      return { scrolls: d.scrollWidth > d.clientWidth || d.scrollHeight > d.clientHeight,
        rendering: c.imageRendering, touch: c.touchAction, menu, zoom };
    });
    assert.deepEqual(page2, { scrolls: false, rendering: 'pixelated', touch: 'none', menu: false, zoom: false }, label);
    await assertScreen(page, 'start', `start-${label}`);
    assert.deepEqual(errors, []);
    await context.close();
  }
});

test('the full-screen button and F11 switch the page to full screen and back', { timeout: 30000 }, async () => {
  const { page, context } = await openSite(browser, site.url);
  const full = () => page.evaluate(() => document.fullscreenElement !== null);
  await page.locator('#full').click();
  await page.waitForFunction(() => document.fullscreenElement !== null);
  await page.keyboard.press('F11');
  await page.waitForFunction(() => document.fullscreenElement === null);
  assert.equal(await full(), false);
  await context.close();
});

test('keys reach the program as PC key codes; Ctrl shortcuts stay the browser\'s', { timeout: 30000 }, async () => {
  const { page, context } = await openSite(browser, site.url);
  await page.evaluate(() => {
    const taken = [];
    const take = window.pembol.page.take;
    // Watch the keys the program takes from the queue.
    const KEY = window.pembol.protocol.kinds.key;
    window.pembol.page.take = function () { const e = take(); if (e && e.kind === KEY) taken.push(e.code); return e; };
    window.__taken = taken;
  });
  for (const key of ['Space', 'Enter', 'ArrowDown', 'Shift+KeyA', 'KeyA', 'Control+KeyR']) await page.keyboard.press(key);
  await settled(page);
  const taken = await page.evaluate(() => window.__taken);
  assert.deepEqual(taken, [0x3920, 0x1C0D, 0x5000, 0x1E41, 0x1E61]);
  await context.close();
});

test('the site is installable and starts again without a network once visited', { timeout: 60000 }, async () => {
  const { page, context } = await openSite(browser, site.url);
  const manifest = await page.evaluate(async () => {
    const link = document.querySelector('link[rel=manifest]');
    const m = await (await fetch(link.href)).json();
    const icons = await Promise.all(m.icons.map(async (i) => (await fetch(new URL(i.src, link.href))).ok));
    return { name: m.name, start: m.start_url, display: m.display, icons: icons.every(Boolean), sizes: m.icons.map((i) => i.sizes) };
  });
  assert.equal(manifest.start, './');
  assert.equal(manifest.icons, true);
  assert.ok(manifest.sizes.includes('192x192') && manifest.sizes.includes('512x512'));
  await page.evaluate(async () => { await navigator.serviceWorker.ready; });
  // The worker claims the page it was installed from.
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
  // Every file is kept once the worker is active.
  await page.waitForFunction(async () => {
    const names = await caches.keys();
    if (names.length === 0) return false;
    const cache = await caches.open(names[0]);
    return (await cache.keys()).length >= 11;
  });
  await context.setOffline(true);
  await site.close();  // no server at all
  await page.reload();
  await settled(page);
  await assertScreen(page, 'start', 'offline-start');
  await context.close();
});
