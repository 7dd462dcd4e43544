// The colouring screen in the browser is the headless backend's, pixel for
// pixel: at start-up, after a swatch pick and a fill, and after SIL.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { serveSite, launch, openSite, assertScreen, click, expectedFrame } from './lib.mjs';

let site, browser;
before(async () => { site = await serveSite(); browser = await launch(); });
after(async () => { await browser?.close(); await site?.close(); });

test('start-up, a swatch pick and a fill, then SIL, as on the headless backend', { timeout: 60000 }, async () => {
  // The frames differ from one another, so each comparison below sees the step it is about.
  assert.notDeepEqual(expectedFrame('start'), expectedFrame('fill'));
  assert.notDeepEqual(expectedFrame('fill'), expectedFrame('sil'));

  const { page, errors, loadMs } = await openSite(browser, site.url);
  console.log(`the page loaded and the program waits for its first click after ${loadMs} ms`);
  const size = await page.evaluate(() => { const c = document.getElementById('screen'); return [c.width, c.height]; });
  assert.deepEqual(size, [640, 480]);
  await assertScreen(page, 'start');

  await click(page, 127, 445);  // the red swatch
  await click(page, 240, 320);  // the house's wall
  await assertScreen(page, 'fill');

  await click(page, 52, 445);   // the blue swatch
  await click(page, 200, 40);   // the sky
  await click(page, 460, 440);  // SIL
  await assertScreen(page, 'sil');
  assert.deepEqual(errors, []);
});
