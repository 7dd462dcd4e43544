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

  // A message of the run that ended goes with the restart.
  await page.evaluate(() => window.pembol.say('a message of the last run', true));
  await page.locator('#restart').click();
  await settled(page);
  assert.equal(await page.evaluate(() => document.body.dataset.exitCode), undefined);
  assert.equal(await page.locator('#end').isVisible(), false);
  assert.notEqual(await page.locator('#status').textContent(), 'a message of the last run');
  // The start-up screen of the default picture, and colouring behaves as on a first start.
  await assertScreen(page, 'start', 'restart-start');
  await click(page, 127, 445);
  await click(page, 240, 320);
  await assertScreen(page, 'fill', 'restart-fill');
  assert.deepEqual(errors, []);
});

for (const how of ['key', 'tap']) {
  test(`a picture that cannot be opened: the message, a ${how}, and exit code 255 on the page`, { timeout: 60000 }, async () => {
    const { page, errors } = await openSite(browser, site.url, { hasTouch: how === 'tap' });
    await click(page, 600, 440, { ends: true });
    await page.waitForFunction(() => document.body.dataset.exitCode === '0');
    // Without its start picture the program cannot begin.
    await page.evaluate(() => window.pembol.module.FS.unlink('/pembol/default.sdf'));
    await page.locator('#restart').click();
    await settled(page);
    assert.equal(await page.evaluate(() => document.body.dataset.exitCode), undefined);
    assert.match(await page.locator('#status').textContent(), /^default\.sdf could not be opened/);
    // The message is on the screen, in white at the top left, and the program waits for a key.
    const ink = await page.evaluate(() => {
      const d = document.getElementById('screen').getContext('2d').getImageData(0, 0, 144, 8).data;
      let white = 0;
      for (let i = 0; i < d.length; i += 4) if (d[i] === 255 && d[i + 1] === 255 && d[i + 2] === 255) white++;
      return white;
    });
    assert.ok(ink > 50, `only ${ink} white pixels where the message should be`);
    if (how === 'key') {
      await page.keyboard.press('Space');
    } else {
      // With no keyboard, a tap on the screen is the key.
      const box = await page.locator('#screen').boundingBox();
      await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
    }
    await page.waitForFunction(() => document.body.dataset.exitCode !== undefined);
    assert.equal(await page.evaluate(() => document.body.dataset.exitCode), '255');
    assert.match(await page.locator('#end-text').textContent(), /could not be opened \(exit code 255\)/);
    assert.deepEqual(errors, []);
  });
}
