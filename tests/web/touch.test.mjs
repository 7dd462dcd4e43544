// A finger colours like the mouse: a tap on a swatch picks it and a tap into
// the picture fills, as the same clicks do on the headless backend.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { serveSite, launch, openSite, assertScreen, tap, settled, expectedFrame, where, screenRgb } from './lib.mjs';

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
  // A pick shows in the current-colour box: the frame count moves on.
  const pick = async (x) => {
    const before = await page.evaluate(() => window.pembol.presents);
    await tap(page, x, 445);
    await page.waitForFunction((b) => window.pembol.presents > b, before);
    await settled(page);
  };
  const pixel = (rgb, x, y) => [...rgb.subarray(3 * (y * 640 + x), 3 * (y * 640 + x) + 3)];
  await pick(102);  // the cyan swatch
  const start = await screenRgb(page);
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
    // The barrier: a pick of red, which must show. The page hands on the
    // touches in order, so a press held back from the pinch would have been
    // taken before it, and with cyan: the two places would be cyan now.
    await pick(128);
    const after = await screenRgb(page);
    for (const [x, y] of [[200, 40], [400, 200]]) {
      assert.deepEqual(pixel(after, x, y), pixel(start, x, y), `a fill at (${x}, ${y}) after a pinch (second finger after ${gap} ms)`);
    }
    await pick(102);
  }
  await tap(page, 200, 40);
  await assertScreen(page, 'tap-fill', 'tap-after-pinch');
  assert.deepEqual(errors, []);
  await context.close();
});

// The black around the screen is no button: clicks and taps there, beside
// and below the colour bar's buttons, change nothing and end nothing, while
// the screen's own edge pixels are still reached (the last one is CIK's).
test('clicks and taps on the black around the screen are none', { timeout: 60000 }, async () => {
  const { page, errors } = await openSite(browser, site.url, { hasTouch: true, viewport: { width: 1024, height: 768 } });
  // Whole pixels: the screen at 640 x 480, with black all around it.
  const folded = await page.locator('#more-open').isVisible();
  if (folded) await page.locator('#more-open').click();
  await page.locator('#whole').click();
  if (folded) await page.keyboard.press('Escape');
  await assertScreen(page, 'start');
  const r = await page.locator('#screen').boundingBox();
  const stage = await page.locator('#stage').boundingBox();
  assert.ok(r.x > 20 && stage.y + stage.height > r.y + r.height + 20, 'no black around the screen');
  const row = (y) => r.y + (y + 0.5) * r.height / 480;
  const column = (x) => r.x + (x + 0.5) * r.width / 640;
  // Halfway down the black below the screen: a tap near the controls' bar
  // would be taken for its nearest button (the browser's touch adjustment).
  const below = (r.y + r.height + stage.y + stage.height) / 2;
  const border = [
    [r.x + r.width + 2, row(440)],             // just right of CIK
    [stage.x + stage.width - 2, row(440)],     // the far right
    [column(460), r.y + r.height + 2],         // just below SIL
    [column(530), below],                      // below RESIM SEC
    [r.x + r.width + 2, row(100)],             // right of the picture
    [r.x - 2, row(445)],                       // left of the bar
    [stage.x + stage.width - 2, below],
  ];
  for (const [x, y] of border) {
    await page.mouse.click(x, y);
    await page.touchscreen.tap(x, y);
  }
  // A button pressed while another is held, with the pointer taken off the
  // screen (it stays the canvas's), is no press either: pressed on the green
  // between the swatches and SIL (no button), held and taken out beside CIK,
  // where the right button is pressed and both are let go.
  await page.mouse.move(column(425), row(440));
  await page.mouse.down();
  await page.mouse.move(r.x + r.width + 10, row(440));
  await page.mouse.down({ button: 'right' });
  await page.mouse.up({ button: 'right' });
  await page.mouse.up();
  await settled(page);
  assert.equal(await page.evaluate(() => document.body.dataset.exitCode), undefined);
  assert.equal(await page.evaluate(() => window.pembol.running), true);
  await assertScreen(page, 'start', 'border-start');
  // The last pixel of the screen is CIK's.
  const end = { x: r.x + r.width - 0.5, y: r.y + r.height - 0.5 };
  await page.mouse.click(end.x, end.y);
  await page.waitForFunction(() => document.body.dataset.exitCode !== undefined);
  assert.equal(await page.evaluate(() => document.body.dataset.exitCode), '0');
  assert.deepEqual(errors, []);
});
