// The page around the screen: the canvas at the largest scale that fits
// beside the controls on phones, tablets and laptops, sharp, no scroll bars,
// controls a finger can use with their labels whole, messages read in full
// without moving the screen, keys reaching the program, and the site
// installable and working offline.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { serveSite, launch, openSite, assertScreen, settled, siteDir, TEST_HOOK } from './lib.mjs';
import { FEATURES } from '../../web/features.js';

let site, browser;
before(async () => { site = await serveSite(); browser = await launch(); });
after(async () => { await browser?.close(); await site?.close(); });

// Phones, tablets and laptops as they come (CSS pixels, device pixels per CSS pixel).
const devices = [
  { name: 'phone upright', viewport: { width: 390, height: 844 }, dpr: 3, touch: true },
  { name: 'phone on its side', viewport: { width: 844, height: 390 }, dpr: 3, touch: true },
  { name: 'small phone upright', viewport: { width: 320, height: 568 }, dpr: 2, touch: true },
  { name: 'small phone on its side', viewport: { width: 568, height: 320 }, dpr: 2, touch: true },
  // On their side under a browser's bars.
  { name: 'phone on its side, bars', viewport: { width: 640, height: 290 }, dpr: 3, touch: true },
  { name: 'phone on its side, bars', viewport: { width: 740, height: 300 }, dpr: 3, touch: true },
  { name: 'phone on its side, bars', viewport: { width: 800, height: 304 }, dpr: 3, touch: true },
  { name: 'tablet upright', viewport: { width: 768, height: 1024 }, dpr: 2, touch: true },
  { name: 'tablet on its side', viewport: { width: 1024, height: 768 }, dpr: 2, touch: true },
  { name: 'large tablet upright', viewport: { width: 820, height: 1180 }, dpr: 2, touch: true },
  { name: 'large tablet on its side', viewport: { width: 1180, height: 820 }, dpr: 2, touch: true },
  { name: 'laptop', viewport: { width: 1600, height: 1000 }, dpr: 1 },
  { name: 'laptop, full HD', viewport: { width: 1920, height: 969 }, dpr: 1 },
  { name: 'Windows at 125 %', viewport: { width: 1536, height: 730 }, dpr: 1.25 },
  { name: 'Windows at 150 %', viewport: { width: 1280, height: 577 }, dpr: 1.5 },
];

// Where the screen and every control are, what the page scrolls, and the
// browser's own actions on the screen.
function layout(page) {
  return page.evaluate(() => {
    const d = document.documentElement;
    const screen = document.getElementById('screen');
    const c = getComputedStyle(screen);
    const box = (el) => { const r = el.getBoundingClientRect(); return { x: r.x, y: r.y, width: r.width, height: r.height }; };
    // A label is cut when it does not fit in its control; a list has to
    // hold its longest item, beside its arrow.
    const measure = document.createElement('canvas').getContext('2d');
    const cut = (b) => {
      if (b.tagName !== 'SELECT') return b.scrollWidth > b.clientWidth + 1 || b.scrollHeight > b.clientHeight + 1;
      const style = getComputedStyle(b);
      measure.font = style.font;
      const room = b.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight) - 20;
      return Array.from(b.options).some((o) => measure.measureText(o.textContent).width > room);
    };
    const controls = Array.from(document.querySelectorAll('#bar button, #bar select')).filter((b) => b.offsetParent !== null)
      .map((b) => ({ name: (b.getAttribute('aria-label') || (b.tagName === 'SELECT' ? b.title : b.textContent)).trim(),
        cut: cut(b), ...box(b) }));
    // false from dispatchEvent: the page turned the browser's own action down.
    const menu = screen.dispatchEvent(new MouseEvent('contextmenu', { bubbles: true, cancelable: true }));
    const zoom = screen.dispatchEvent(new WheelEvent('wheel', { ctrlKey: true, deltaY: -100, bubbles: true, cancelable: true }));
    return { screen: box(screen), bar: box(document.getElementById('bar')), controls,
      view: { width: d.clientWidth, height: d.clientHeight },
      turn: getComputedStyle(document.getElementById('turn')).display !== 'none',
      page: { scrolls: d.scrollWidth > d.clientWidth || d.scrollHeight > d.clientHeight,
        rendering: c.imageRendering, touch: c.touchAction, menu, zoom } };
  });
}

function inside(r, view) {
  return r.x >= -0.5 && r.y >= -0.5 && r.x + r.width <= view.width + 0.5 && r.y + r.height <= view.height + 0.5;
}
function overlap(a, b) {
  return a.x < b.x + b.width - 0.5 && b.x < a.x + a.width - 0.5 && a.y < b.y + b.height - 0.5 && b.y < a.y + a.height - 0.5;
}

// The screen's width on a device, and the same device turned.
async function screenWidth(d, viewport) {
  const context = await browser.newContext({ viewport, deviceScaleFactor: d.dpr, hasTouch: !!d.touch, isMobile: !!d.touch });
  const { page } = await openSite(browser, site.url, { context });
  const width = (await layout(page)).screen.width;
  await context.close();
  return width;
}

test('on phones, tablets and laptops the screen fills the space beside the controls, which a finger can use', { timeout: 300000 }, async () => {
  for (const d of devices) {
    const context = await browser.newContext({ viewport: d.viewport, deviceScaleFactor: d.dpr, hasTouch: !!d.touch, isMobile: !!d.touch });
    const { page, errors } = await openSite(browser, site.url, { context });
    const l = await layout(page);
    const label = `${d.name} (${d.viewport.width} x ${d.viewport.height})`;
    console.log(`${label}: the screen ${l.screen.width.toFixed(0)} x ${l.screen.height.toFixed(0)}`);
    // The largest 4:3 rectangle the viewport holds; the screen takes at least three quarters of it.
    const largest = Math.min(l.view.width, l.view.height * 4 / 3);
    const share = (l.screen.width * l.screen.height) / (largest * largest * 0.75);
    assert.ok(share >= 0.75, `${label}: the screen is ${l.screen.width} x ${l.screen.height}, ${(share * 100).toFixed(0)} % of the largest 4:3 rectangle`);
    assert.ok(Math.abs(l.screen.height - l.screen.width * 0.75) < 0.01, `${label}: the screen is not 4:3`);
    assert.ok(inside(l.screen, l.view), `${label}: the screen runs off the page`);
    assert.ok(!overlap(l.screen, l.bar), `${label}: the controls cover the screen`);
    if (d.viewport.height > d.viewport.width) {
      assert.ok(Math.abs(l.screen.width - l.view.width) < 0.01, `${label}: upright, the screen is not the page's full width`);
    }
    // The hint to turn the device where that makes the screen noticeably
    // (15 %) larger, and only there; never where a finger is no pointer.
    if (d.touch) {
      const turned = await screenWidth(d, { width: d.viewport.height, height: d.viewport.width });
      assert.equal(l.turn, turned > l.screen.width * 1.15,
        `${label}: the screen is ${l.screen.width} wide, ${turned} turned; the hint is ${l.turn ? '' : 'not '}there`);
    } else {
      assert.ok(!l.turn, `${label}: a hint to turn the screen`);
    }
    assert.ok(l.controls.length >= 6, `${label}: only ${l.controls.length} controls`);
    for (const c of l.controls) {
      assert.ok(c.name.length > 0, `${label}: a control without a name`);
      assert.ok(inside(c, l.view), `${label}: "${c.name}" is not inside the page (${JSON.stringify(c)})`);
      assert.ok(c.width >= 44 && c.height >= 44, `${label}: "${c.name}" is ${c.width} x ${c.height}`);
      assert.ok(!c.cut, `${label}: the label of "${c.name}" is cut`);
    }
    // Controls folded behind "More" come out inside the page too.
    if (await page.locator('#more-open').isVisible()) {
      await page.locator('#more-open').click();
      const more = (await layout(page)).controls.filter((c) => !l.controls.some((k) => k.name === c.name));
      assert.ok(more.length >= 1, `${label}: "More" shows nothing`);
      for (const c of more) {
        assert.ok(inside(c, l.view) && c.width >= 44 && c.height >= 44 && !c.cut, `${label}: "${c.name}" under More: ${JSON.stringify(c)}`);
        assert.ok(!overlap(c, l.bar), `${label}: "${c.name}" under More lies over the bar`);
      }
      await page.keyboard.press('Escape');
    }
    assert.deepEqual(l.page, { scrolls: false, rendering: 'pixelated', touch: 'none', menu: false, zoom: false }, label);
    await assertScreen(page, 'start', `start-${d.viewport.width}x${d.viewport.height}`);
    assert.deepEqual(errors, []);
    await context.close();
  }
});

// A message comes over the screen's edge and goes without moving the screen
// under the child's finger, where the layout is on the verge of changing
// (1180 x 820) as on tablets and phones; a long one is readable in full.
test('a message neither moves the screen nor is cut, on tablets and phones', { timeout: 120000 }, async () => {
  const long = 'a picture with a name far too long for anything, drawn on a rainy afternoon in the garden.png';
  const sizes = [{ width: 1180, height: 820 }, { width: 820, height: 1180 }, { width: 360, height: 800 },
    { width: 1024, height: 768 }, { width: 320, height: 568 }, { width: 568, height: 320 }];
  for (const viewport of sizes) {
    const context = await browser.newContext({ viewport, hasTouch: true, isMobile: true, deviceScaleFactor: 2 });
    const { page } = await openSite(browser, site.url, { context });
    const label = `${viewport.width} x ${viewport.height}`;
    const screen = () => page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(() =>
      r(document.getElementById('screen').getBoundingClientRect().toJSON())))));
    const before = await screen();
    await page.setInputFiles('#pick', { name: long, mimeType: 'image/png', buffer: Buffer.from('not a picture') });
    await page.waitForFunction(() => document.getElementById('status').textContent !== '');
    const during = await screen();
    const shown = await page.evaluate(() => {
      const s = document.getElementById('status');
      const r = s.getBoundingClientRect();
      return { text: s.textContent, cut: s.scrollWidth > s.clientWidth + 1 || s.scrollHeight > s.clientHeight + 1,
        box: { x: r.x, y: r.y, width: r.width, height: r.height },
        view: { width: document.documentElement.clientWidth, height: document.documentElement.clientHeight } };
    });
    assert.ok(shown.text.startsWith(long + ': not added: '), `${label}: ${shown.text}`);
    assert.equal(shown.cut, false, `${label}: the message is cut`);
    assert.ok(inside(shown.box, shown.view), `${label}: the message runs off the page`);
    // The message goes (as it does once the user acts): the screen stays put again.
    await page.evaluate(() => window.pembol.say(''));
    const after = await screen();
    assert.deepEqual(during, before, `${label}: the screen moved when the message came`);
    assert.deepEqual(after, before, `${label}: the screen moved when the message went`);
    await context.close();
  }
});

test('"Whole pixels" scales by whole device pixels only, and is kept for the next visit', { timeout: 30000 }, async () => {
  const context = await browser.newContext({ viewport: { width: 1600, height: 1000 }, deviceScaleFactor: 1.25 });
  const { page } = await openSite(browser, site.url, { context });
  const width = () => page.evaluate(() => document.getElementById('screen').getBoundingClientRect().width);
  const smooth = await width();
  if (await page.locator('#more-open').isVisible()) await page.locator('#more-open').click();
  await page.locator('#whole').click();
  assert.equal(await page.locator('#whole').getAttribute('aria-pressed'), 'true');
  const whole = await width();
  // 1.25 device pixels per CSS pixel: whole steps of 640 / 1.25 CSS pixels.
  const steps = whole * 1.25 / 640;
  assert.ok(Math.abs(steps - Math.round(steps)) < 1e-6 && steps >= 1, `the screen is ${whole} CSS pixels wide`);
  assert.ok(whole <= smooth && whole > smooth - 640 / 1.25, `whole pixels ${whole}, any scale ${smooth}`);
  await page.reload();
  await settled(page);
  assert.equal(await width(), whole);
  await assertScreen(page, 'start', 'whole-pixels-start');
  await context.close();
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

test('the page puts nothing on window', { timeout: 30000 }, async () => {
  // A context without the tests' hook, which would add window.pembol: a hook
  // of this test's own keeps the page's state to itself (in the blank frame
  // below too, where its name is one of the window's own).
  const context = await browser.newContextWithoutHook({ viewport: { width: 1280, height: 1024 } });
  await context.addInitScript((name) => {
    let kept = null;
    Object.defineProperty(window, name, { value: (state) => { if (state) kept = state; return kept; } });
  }, TEST_HOOK);
  const page = await context.newPage();
  await page.goto(site.url);
  await page.waitForSelector('#screen');
  await page.waitForFunction(() => document.getElementById('loading').hidden);
  // Every feature's module loaded, those that come when first used too.
  await page.evaluate(async ([hook, modules]) => {
    const state = window[hook]();
    await Promise.all(modules.map((m) => state.later(m)));
  }, [TEST_HOOK, [...new Set(FEATURES.map((f) => f.module)), 'keep.js']]);
  const added = await page.evaluate(() => {
    const blank = document.createElement('iframe');
    document.body.appendChild(blank);
    const own = new Set(Object.getOwnPropertyNames(blank.contentWindow));
    blank.remove();
    return Object.getOwnPropertyNames(window).filter((name) => !own.has(name));
  });
  assert.deepEqual(added, []);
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
  // Every file is kept once the worker is active (waitForFunction would take
  // an async test's promise for true: the page polls itself).
  await page.evaluate(async () => {
    for (;;) {
      const names = await caches.keys();
      if (names.length > 0 && (await (await caches.open(names[0])).keys()).length >= 11) return;
      await new Promise((r) => setTimeout(r, 50));
    }
  });
  await context.setOffline(true);
  await site.close();  // no server at all
  await page.reload();
  await settled(page);
  await assertScreen(page, 'start', 'offline-start');
  await context.close();
});

// The budget holds the page's words in its five languages (a compressed
// catalogue of about 6 KiB each, of which a visit fetches one), the
// classroom lock, My colourings, the 64 bundled pages (about 1.3 KiB each,
// compressed), and the page-maker built for speed (about 4 KiB more than for
// size; it comes only with "Make a page").
test('the site is at most 460 KiB, and the first screen fetches only what it needs', { timeout: 30000 }, async () => {
  const files = fs.readdirSync(siteDir);
  const bytes = files.reduce((sum, f) => sum + fs.statSync(path.join(siteDir, f)).size, 0);
  console.log(`the site: ${files.length} files, ${(bytes / 1024).toFixed(1)} KiB`);
  assert.ok(bytes <= 460 * 1024, `the site is ${(bytes / 1024).toFixed(1)} KiB`);
  // A server of its own: the offline test has closed the shared one.
  const own = await serveSite();
  const context = await browser.newContext({ serviceWorkers: 'block' });
  const { page } = await openSite(browser, own.url, { context });
  const { fetched, program, scripts } = await page.evaluate(() => ({
    fetched: performance.getEntriesByType('resource').map((e) => new URL(e.name))
      .filter((u) => u.protocol === 'http:').map((u) => u.pathname.slice(1)),
    program: document.querySelector('meta[name="pembol-program"]').content,
    scripts: document.querySelector('meta[name="pembol-page"]').content + '.js',
  }));
  // The page's scripts come as the three modules that run first and one file
  // of the rest (My pictures, My colourings and the PNG's compression in it,
  // run when first used), beside the program's and the service worker's
  // (looked at once the first frame is shown); the page-maker comes only
  // with "Make a page"; of the languages' catalogues, none for an English
  // browser.
  assert.deepEqual(fetched.filter((f) => f.endsWith('.js') && !f.startsWith(program + '.') && f !== 'sw.js').sort(),
    ['loader.js', scripts, 'unpack.js', 'words.js'].sort());
  assert.deepEqual(fetched.filter((f) => f.startsWith('pagemaker-') || f.startsWith('makepage')), []);
  assert.deepEqual(fetched.filter((f) => /^words-.*\.json$/.test(f)), []);
  await context.close();
  await own.close();
});
