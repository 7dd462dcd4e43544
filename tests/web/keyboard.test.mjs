// Clicking without a mouse in the browser: with the keyboard chosen in the bar
// the arrow keys and Space give the canvas the same clicks give, the pointer
// is drawn over the canvas where the program's pointer is, mouse clicks are
// ignored, and the choice is there again on the next visit. With one switch
// the drawn line sweeps by itself.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { serveSite, launch, openSite, settled, screenRgb, click, where, reveal } from './lib.mjs';

let site, browser;
before(async () => { site = await serveSite(); browser = await launch(); });
after(async () => { await browser?.close(); await site?.close(); });

// On the keyboard mode's grid of 8 from its start at (0, 0): inside the swatch
// of colour 4 and inside the house picture's wall.
const SWATCH = { x: 128, y: 440 };
const ROOM = { x: 120, y: 120 };

async function press(page, key, n = 1) {
  for (let i = 0; i < n; i++) await page.keyboard.press(key);
}

// Walks the program's pointer to (x, y) an arrow at a time, each press once
// the last one has moved it: the keyboard holds 15 keys, as the PC's did, so
// a burst of presses faster than a loaded machine runs the program would lose
// some.
async function moveTo(page, x, y) {
  for (;;) {
    const p = await page.evaluate(() => window.pembol.pointer);
    if (p.x === x && p.y === y) return;
    const key = p.x < x ? 'ArrowRight' : p.x > x ? 'ArrowLeft' : p.y < y ? 'ArrowDown' : 'ArrowUp';
    await page.keyboard.press(key);
    await page.waitForFunction((old) => {
      const q = window.pembol.pointer;
      return q.x !== old.x || q.y !== old.y;
    }, p);
  }
}

// Chooses a way of clicking in the bar; with nothing coloured the program
// starts afresh with it at once.
async function choose(page, value) {
  const starts = await page.evaluate(() => window.pembol.starts);
  await reveal(page, '#input');
  await page.selectOption('#input', value);
  await page.waitForFunction((n) => window.pembol.starts > n, starts);
  await settled(page);
}

async function pointerIsDrawnAt(page, x, y) {
  const want = await where(page, x, y);
  const drawn = await page.evaluate(() => window.pembol.access.drawnAt());
  assert.ok(drawn !== null, 'no pointer drawn');
  assert.ok(Math.abs(drawn.x - want.x) < 1 && Math.abs(drawn.y - want.y) < 1,
    `the pointer is drawn at (${drawn.x}, ${drawn.y}), the program's (${x}, ${y}) is at (${want.x}, ${want.y})`);
}

test('the keyboard setting: keys colour as clicks do, the pointer is drawn, and it is kept', { timeout: 90000 }, async () => {
  const mouse = await openSite(browser, site.url);
  await click(mouse.page, SWATCH.x, SWATCH.y);
  await click(mouse.page, ROOM.x, ROOM.y);
  const byMouse = await screenRgb(mouse.page);
  assert.equal(await mouse.page.evaluate(() => window.pembol.access.drawnAt()), null, 'a pointer drawn in mouse mode');
  await mouse.context.close();

  const { page, context, errors } = await openSite(browser, site.url);
  const before = await screenRgb(page);
  assert.ok(!byMouse.equals(before), 'the clicks coloured nothing');
  await choose(page, 'keyboard');
  // A click is no click in keyboard mode.
  await click(page, SWATCH.x, SWATCH.y);
  await click(page, ROOM.x, ROOM.y);
  assert.ok((await screenRgb(page)).equals(before), 'a mouse click coloured in keyboard mode');

  await moveTo(page, SWATCH.x, SWATCH.y);
  await settled(page);
  await pointerIsDrawnAt(page, SWATCH.x, SWATCH.y);
  await press(page, 'Space');
  await moveTo(page, ROOM.x, ROOM.y);
  await press(page, 'Space');
  await settled(page);
  assert.ok((await screenRgb(page)).equals(byMouse), 'the keys did not colour what the clicks coloured');
  assert.deepEqual(await page.evaluate(() => window.pembol.pointer), ROOM);
  await pointerIsDrawnAt(page, ROOM.x, ROOM.y);

  // The next visit starts in keyboard mode.
  await page.reload();
  await settled(page);
  assert.equal(await page.locator('#input').inputValue(), 'keyboard');
  await press(page, 'ArrowRight', 2);
  await settled(page);
  await pointerIsDrawnAt(page, 16, 0);
  assert.deepEqual(errors, []);
  await context.close();
});

test('one switch: the line sweeps across by itself and a press turns it', { timeout: 60000 }, async () => {
  const { page, context, errors } = await openSite(browser, site.url);
  await choose(page, 'scan-fast');
  // The sweep moves the pointer with no input at all: the page's waits keep their time limits.
  await page.waitForFunction(() => window.pembol.pointer && window.pembol.pointer.x >= 40 && window.pembol.pointer.y === 0);
  assert.equal(await page.locator('#sweep').getAttribute('class'), 'across');
  await page.keyboard.press('KeyA');  // any key is the switch
  await page.waitForFunction(() => window.pembol.pointer.y >= 16);
  assert.equal(await page.locator('#sweep').getAttribute('class'), 'up-down');
  const { x } = await page.evaluate(() => window.pembol.pointer);
  await page.waitForFunction(() => window.pembol.pointer.y >= 48);
  assert.equal(await page.evaluate(() => window.pembol.pointer.x), x, 'the line went on across after the press');
  // The second press stops the pointer on its point; the drawn pointer is
  // then compared with where the program holds it still (while it sweeps, it
  // may move on between the two looks).
  await page.keyboard.press('KeyA');
  await page.waitForSelector('#pointer.still');
  await pointerIsDrawnAt(page, x, await page.evaluate(() => window.pembol.pointer.y));
  assert.deepEqual(errors, []);
  await context.close();
});
