// The picture chooser in the browser: enter it, pick a name, return, colour
// the chosen picture; each screen as on the headless backend.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { serveSite, launch, openSite, assertScreen, click } from './lib.mjs';

let site, browser;
before(async () => { site = await serveSite(); browser = await launch(); });
after(async () => { await browser?.close(); await site?.close(); });

test('enter the chooser, pick the third name, return and colour it', { timeout: 60000 }, async () => {
  const { page, errors } = await openSite(browser, site.url);
  await click(page, 530, 440);  // RESIM SEC
  await click(page, 60, 278);   // the third name of the list
  await assertScreen(page, 'chooser');
  await click(page, 340, 425);  // the return button
  await click(page, 127, 445);
  await click(page, 200, 40);
  await assertScreen(page, 'chosen');
  assert.deepEqual(errors, []);
});
