// CIK ends the program: the page says so, names exit code 0 on its body, and
// its button starts the colouring book afresh, from its start state.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { serveSite, launch, openSite, assertScreen, click, settled } from './lib.mjs';

let site, browser;
before(async () => { site = await serveSite(); browser = await launch(); });
after(async () => { await browser?.close(); await site?.close(); });

test('CIK ends with exit code 0, and the restart button starts afresh', { timeout: 60000 }, async () => {
  const { page, errors } = await openSite(browser, site.url);
  // Colour something and open the chooser once, so that the restart has state to undo.
  await click(page, 52, 445);
  await click(page, 200, 40);
  await click(page, 530, 440);
  await click(page, 60, 278);
  await click(page, 340, 425);
  await click(page, 600, 440, { ends: true });  // CIK
  await page.waitForFunction(() => document.body.dataset.exitCode !== undefined);
  assert.equal(await page.evaluate(() => document.body.dataset.exitCode), '0');
  assert.equal(await page.locator('#end').isVisible(), true);
  assert.match(await page.locator('#end-text').textContent(), /exit code 0/);
  // Nothing runs once the program has ended: no wait is pending and clicks are not queued.
  const after = await page.evaluate(() => ({ running: window.pembol.running, waiting: window.pembol.waiting }));
  assert.deepEqual(after, { running: false, waiting: false });

  await page.locator('#restart').click();
  await settled(page);
  assert.equal(await page.evaluate(() => document.body.dataset.exitCode), undefined);
  assert.equal(await page.locator('#end').isVisible(), false);
  // The start-up screen of the default picture, and colouring behaves as on a first start.
  await assertScreen(page, 'start', 'restart-start');
  await click(page, 127, 445);
  await click(page, 240, 320);
  await assertScreen(page, 'fill', 'restart-fill');
  assert.deepEqual(errors, []);
});
