// A way of clicking chosen in the bar never costs a colouring: the program
// starts afresh with it, on the picture it was colouring, with that
// colouring back on the screen; and after any change of setting the history
// and the store of colourings work as on a first start (fills, Back, and a
// reload that brings the colouring back).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { serveSite, launch, openSite, assertScreen, click, settled, expectedFrame, screenRgb, reveal, W } from './lib.mjs';

let site, browser;
before(async () => { site = await serveSite(); browser = await launch(); });
after(async () => { await browser?.close(); await site?.close(); });

const ROWS = W * 400 * 3;  // the picture rows of a frame, as RGB bytes
const FILL = [[127, 445], [240, 320]];
const CHOSEN = [[530, 440], [60, 278], [340, 425], [127, 445], [200, 40]];

// Chooses a way of clicking in the bar and waits until the program has
// started again with it and waits (with a colouring back, after it is back).
async function choose(page, value) {
  const starts = await page.evaluate(() => window.pembol.starts);
  await reveal(page, '#input');
  await page.selectOption('#input', value);
  await page.waitForFunction((n) => window.pembol.starts > n, starts);
  await page.waitForFunction(() => !window.pembol.bringingBack());
  await settled(page);
}

async function rowsAre(page, frame, label) {
  const rows = (await screenRgb(page)).subarray(0, ROWS);
  assert.ok(rows.equals(expectedFrame(frame).subarray(0, ROWS)), `${label}: the picture rows are not those of "${frame}"`);
}

async function kept(page) {
  await page.waitForFunction(() => window.pembol.keepingColourings === 0);
}

// Fills, takes back with Back, fills again, and a reload brings it back.
async function historyAndStoreWork(page, label) {
  for (const [x, y] of FILL) await click(page, x, y);
  await assertScreen(page, 'fill', `${label}-fill`);
  assert.equal(await page.locator('#undo').isDisabled(), false, `${label}: Back is disabled after a fill`);
  await page.locator('#undo').click();
  await settled(page);
  await rowsAre(page, 'start', `${label}: Back`);
  await page.locator('#redo').click();
  await settled(page);
  await assertScreen(page, 'fill', `${label}-again`);
  // Ctrl+Z takes back too.
  await page.keyboard.press('Control+z');
  await settled(page);
  await rowsAre(page, 'start', `${label}: Ctrl+Z`);
  await page.keyboard.press('Control+y');
  await settled(page);
  await kept(page);
  await page.reload();
  await settled(page);
  assert.match(await page.locator('#undo').textContent(), /your colouring/, `${label}: nothing kept over the reload`);
  await page.locator('#undo').click();
  await settled(page);
  await rowsAre(page, 'fill', `${label}: after the reload`);
}

for (const [label, ways] of [['keyboard, then mouse', ['keyboard', 'mouse']],
  ['one switch, then mouse', ['scan-medium', 'mouse']]]) {
  test(`on a fresh page, ${label}: the history and the store work`, { timeout: 90000 }, async () => {
    const { page, errors, context } = await openSite(browser, site.url);
    for (const way of ways) await choose(page, way);
    await historyAndStoreWork(page, label.replace(/\W+/g, '-'));
    assert.deepEqual(errors, []);
    await context.close();
  });
}

// With the two tests above, every way of clicking is followed by every other.
test('a change of setting brings the colouring on the screen back, on its own picture', { timeout: 90000 }, async () => {
  const { page, errors, context } = await openSite(browser, site.url);
  for (const [x, y] of CHOSEN) await click(page, x, y);
  await assertScreen(page, 'chosen', 'before-the-change');
  await kept(page);
  await choose(page, 'keyboard');
  await rowsAre(page, 'chosen', 'keyboard');
  assert.doesNotMatch(await page.locator('#undo').textContent(), /your colouring/);
  assert.equal(await page.locator('#undo').isDisabled(), false, 'Back is disabled with the colouring back');
  assert.equal(await page.locator('#status').textContent(), '', 'a hint to bring the colouring back is left up');
  await choose(page, 'scan-fast');
  await rowsAre(page, 'chosen', 'one switch');
  await choose(page, 'keyboard');
  await rowsAre(page, 'chosen', 'keyboard again');
  await choose(page, 'mouse');
  await rowsAre(page, 'chosen', 'mouse');
  // SIL wipes it to its own picture (not to the start picture), and Back
  // goes into the colouring's own steps, down to the fresh picture.
  await click(page, 460, 440);
  await rowsAre(page, 'chosen-fresh', 'wiped');
  await page.locator('#undo').click();
  await settled(page);
  await rowsAre(page, 'chosen', 'wipe taken back');
  await page.locator('#undo').click();
  await settled(page);
  await rowsAre(page, 'chosen-fresh', 'taken back');
  assert.equal(await page.locator('#undo').isDisabled(), true, 'Back goes past the colouring\'s start');
  // Back at the fresh picture, another fill is kept as ever.
  for (const [x, y] of [[127, 445], [200, 40]]) await click(page, x, y);
  await assertScreen(page, 'chosen', 'filled-again');
  assert.deepEqual(errors, []);
  await context.close();
});
