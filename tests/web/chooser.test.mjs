// The picture chooser in the browser: enter it, pick a name, return, colour
// the chosen picture; each screen as on the headless backend.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { serveSite, launch, openSite, assertScreen, click, settled, where, screenRgb, expectedFrame } from './lib.mjs';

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

// The site's pictures but the first screen's come after the first frame. A
// chooser opened before they are in waits for them and lists them all; when
// they cannot come it lists those there, the page says so, and the next look
// into the chooser fetches them again.
test('a chooser opened before the other pictures are in waits for them; one they failed to reach lists what is there', { timeout: 60000 }, async () => {
  const context = await browser.newContext({ viewport: { width: 1280, height: 1024 }, serviceWorkers: 'block' });
  const page = await context.newPage();
  let release;
  const held = new Promise((r) => { release = r; });
  await page.route('**/*.pictures', async (route) => { await held; await route.continue(); });
  await page.goto(site.url);
  const waits = () => page.waitForFunction(() => window.pembol && window.pembol.running && window.pembol.waiting &&
    window.pembol.queue.length === 0);
  await waits();
  assert.equal(await page.evaluate(() => window.pembol.page.folderWhole()), false);
  const at = await where(page, 530, 440);
  await page.mouse.click(at.x, at.y);  // RESIM SEC
  // The program took the click and waits for the folder, not for input.
  await page.waitForFunction(() => window.pembol.queue.length === 0 && !window.pembol.waiting);
  release();
  await settled(page);
  await click(page, 60, 278);
  await assertScreen(page, 'chooser', 'chooser-waited');
  await context.close();

  const refused = await serveSite(undefined, { refuse: (p) => p.endsWith('.pictures') });
  try {
    const other = await browser.newContext({ viewport: { width: 1280, height: 1024 }, serviceWorkers: 'block' });
    const again = await other.newPage();
    await again.goto(refused.url);
    await again.waitForFunction(() => /other pictures could not be loaded/.test(document.getElementById('status').textContent));
    await click(again, 530, 440, { ends: true });
    await again.waitForFunction(() => window.pembol.running && window.pembol.waiting && window.pembol.queue.length === 0);
    await click(again, 60, 278, { ends: true });
    await again.waitForFunction(() => window.pembol.running && window.pembol.waiting && window.pembol.queue.length === 0);
    assert.notDeepEqual(await screenRgb(again), expectedFrame('chooser'), 'the chooser listed pictures that never came');
    await click(again, 340, 425, { ends: true });  // back
    refused.served.refuse = null;
    await click(again, 530, 440);
    await click(again, 60, 278);
    await assertScreen(again, 'chooser', 'chooser-second-look');
    await other.close();
  } finally {
    await refused.close();
  }
});
