// A finger colours like the mouse: a tap on a swatch picks it and a tap into
// the picture fills, as the same clicks do on the headless backend.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { serveSite, launch, openSite, assertScreen, tap, settled, expectedFrame, where } from './lib.mjs';

let site, browser;
before(async () => { site = await serveSite(); browser = await launch(); });
after(async () => { await browser?.close(); await site?.close(); });

test('taps pick a swatch and fill a region', { timeout: 60000 }, async () => {
  assert.notDeepEqual(expectedFrame('start'), expectedFrame('tap-fill'));
  const { page, errors } = await openSite(browser, site.url, { hasTouch: true, viewport: { width: 1024, height: 768 } });
  await assertScreen(page, 'start');
  await tap(page, 102, 445);  // the cyan swatch
  await tap(page, 200, 40);   // the sky
  await assertScreen(page, 'tap-fill');
  // The page itself neither scrolled nor zoomed.
  const view = await page.evaluate(() => [window.scrollX, window.scrollY, window.visualViewport ? window.visualViewport.scale : 1]);
  assert.deepEqual(view, [0, 0, 1]);
  assert.deepEqual(errors, []);
});

for (const pointerType of ['touch', 'pen', 'mouse']) {
  test(`presses and releases of a ${pointerType} that come all at once are each taken, in order`, { timeout: 60000 }, async () => {
    const { page, errors } = await openSite(browser, site.url, { hasTouch: true, viewport: { width: 1024, height: 768 } });
    // Two quick taps (the red swatch, then the wall) within one task of the page,
    // before the program has had a turn: none may be lost or merged.
    const queued = await page.evaluate((type) => {
      const c = document.getElementById('screen');
      const r = c.getBoundingClientRect();
      const at = (x, y) => ({ clientX: r.left + (x + 0.5) * r.width / 640, clientY: r.top + (y + 0.5) * r.height / 480 });
      const send = (kind, x, y, id) => c.dispatchEvent(new PointerEvent(kind, {
        ...at(x, y), pointerId: id, pointerType: type, isPrimary: true, button: 0,
        buttons: kind === 'pointerup' ? 0 : 1, bubbles: true, cancelable: true }));
      send('pointerdown', 127, 445, 7);
      send('pointerup', 127, 445, 7);
      send('pointerdown', 240, 320, 7);
      send('pointerup', 240, 320, 7);
      return window.pembol.queue.length;
    }, pointerType);
    assert.ok(queued >= 4, `only ${queued} events were queued at once`);
    await settled(page);
    await assertScreen(page, 'fill', `quick-${pointerType}`);
    assert.deepEqual(errors, []);
  });
}

// A pinch (two fingers, the first on the picture) fills nothing, whether the
// second finger comes at once or a little later; a tap there afterwards fills.
test('a gesture of two fingers on the picture fills nothing', { timeout: 60000 }, async () => {
  const { page, errors, context } = await openSite(browser, site.url, { hasTouch: true, viewport: { width: 1024, height: 768 } });
  const cdp = await context.newCDPSession(page);
  await tap(page, 102, 445);  // the cyan swatch
  const picked = await page.evaluate(() => window.pembol.presents);
  const sky = await where(page, 200, 40);
  const other = await where(page, 400, 200);
  const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
  for (const gap of [0, 60]) {
    await touch('touchStart', [{ x: sky.x, y: sky.y, id: 1 }]);
    if (gap > 0) await new Promise((r) => setTimeout(r, gap));
    await touch('touchStart', [{ x: sky.x, y: sky.y, id: 1 }, { x: other.x, y: other.y, id: 2 }]);
    await touch('touchMove', [{ x: sky.x - 30, y: sky.y, id: 1 }, { x: other.x + 30, y: other.y, id: 2 }]);
    await touch('touchEnd', [{ x: other.x + 30, y: other.y, id: 2 }]);
    await touch('touchEnd', []);
    // Longer than a finger's wait: a press held back would have come by now.
    await new Promise((r) => setTimeout(r, 300));
    await settled(page);
    assert.equal(await page.evaluate(() => window.pembol.presents), picked, `a fill after a pinch (second finger after ${gap} ms)`);
  }
  await tap(page, 200, 40);
  await assertScreen(page, 'tap-fill', 'tap-after-pinch');
  assert.deepEqual(errors, []);
  await context.close();
});
