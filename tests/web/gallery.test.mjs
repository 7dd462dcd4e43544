// "My colourings": every kept colouring is listed with a small picture of it
// (the picture rows as the program left them), its picture's title and when
// it was coloured; choosing one brings its picture back with the colouring
// on the screen at once; Keep downloads it; removing one or all asks first,
// and one tap on any "forget" or "remove" leaves the colourings.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { serveSite, launch, openSite, assertScreen, click, settled, expectedFrame, screenRgb, reveal, W } from './lib.mjs';

let site, browser;
before(async () => { site = await serveSite(); browser = await launch(); });
after(async () => { await browser?.close(); await site?.close(); });

const ROWS = W * 400 * 3;
const FILL = [[127, 445], [240, 320]];
const CHOSEN = [[530, 440], [60, 278], [340, 425], [127, 445], [200, 40]];

async function kept(page) {
  await page.waitForFunction(() => window.pembol.keepingColourings === 0);
}
async function openGallery(page) {
  await reveal(page, '#colourings');
  await page.locator('#colourings').click();
  await page.locator('#gallery').waitFor({ state: 'visible' });
  await page.waitForFunction(() => window.pembol.gallery.listed() !== null);
}
const entries = (page) => page.evaluate(() => Array.from(document.querySelectorAll('#gallery-list li'),
  (li) => li.dataset.picture));

// The small picture of the colouring of `picture`: the frame's picture rows
// at every second pixel of every second row.
async function thumbnailIs(page, picture, frame) {
  const got = await page.evaluate((name) => {
    const c = document.querySelector(`#gallery-list li[data-picture="${name}"] canvas`);
    return { width: c.width, height: c.height, rgba: Array.from(c.getContext('2d').getImageData(0, 0, c.width, c.height).data) };
  }, picture);
  assert.equal(got.width, W / 2);
  assert.equal(got.height, 200);
  const want = expectedFrame(frame);
  let wrong = 0;
  for (let y = 0; y < 200; y++) {
    for (let x = 0; x < W / 2; x++) {
      const i = (y * W / 2 + x) * 4;
      const j = (2 * y * W + 2 * x) * 3;
      if (got.rgba[i] !== want[j] || got.rgba[i + 1] !== want[j + 1] || got.rgba[i + 2] !== want[j + 2]) wrong++;
    }
  }
  assert.equal(wrong, 0, `${picture}: ${wrong} pixels of its small picture differ from "${frame}"`);
}

test('My colourings lists every colouring, and choosing one brings it back in one step', { timeout: 90000 }, async () => {
  const { page, errors, context } = await openSite(browser, site.url);
  assert.equal(await page.locator('#forget').count(), 0, 'a forget control on the child\'s bar');
  await openGallery(page);
  assert.equal(await page.locator('#gallery-empty').isVisible(), true);
  await page.locator('#gallery-close').click();

  for (const [x, y] of FILL) await click(page, x, y);
  for (const [x, y] of CHOSEN) await click(page, x, y);
  // Opened at once: the gallery waits for the last step to be kept itself.
  const chosen = await page.evaluate(() => window.pembol.lastPicture());
  await openGallery(page);
  // The last coloured first.
  assert.deepEqual(await entries(page), [chosen, 'default.sdf']);
  await thumbnailIs(page, 'default.sdf', 'fill');
  await thumbnailIs(page, chosen, 'chosen');
  const words = await page.locator('#gallery-list li').first().locator('.gallery-words').textContent();
  const title = await page.evaluate(() => document.querySelector('#gallery-list li strong').textContent);
  // The picture's title, without the ages it is drawn for ("3-5 ").
  assert.ok(title.length > 0 && !title.endsWith('.sdf') && !/^\d+-\d+ /.test(title), `the title is ${title}`);
  // When, in the browser's own way of writing dates.
  const today = await page.evaluate(() => new Intl.DateTimeFormat(undefined, { dateStyle: 'medium' }).format(new Date()));
  assert.ok(words.includes('Coloured ' + today), `"${words}" does not say it was coloured ${today}`);

  // The house, back with its colouring on the screen, without "Back".
  await page.getByRole('button', { name: 'Colour it ' + await page.evaluate(() =>
    document.querySelector('#gallery-list li[data-picture="default.sdf"] strong').textContent) }).click();
  await page.waitForFunction(() => !window.pembol.bringingBack());
  await settled(page);
  assert.equal(await page.locator('#gallery').isVisible(), false);
  // The picture rows as they were left; the colour bar is a fresh start's.
  assert.ok((await screenRgb(page)).subarray(0, ROWS).equals(expectedFrame('fill').subarray(0, ROWS)),
    'the house\'s colouring is not on the screen');
  assert.doesNotMatch(await page.locator('#undo').textContent(), /your colouring/);
  assert.equal(await page.locator('#undo').isDisabled(), false);
  assert.equal(await page.locator('#status').textContent(), '', 'a hint about bringing it back is left up');
  await page.locator('#undo').click();
  await settled(page);
  await assertScreen(page, 'start', 'gallery-fill-undone');

  // Keep from the gallery: the chosen picture comes back and is downloaded.
  await openGallery(page);
  const download = page.waitForEvent('download');
  await page.locator(`#gallery-list li[data-picture="${chosen}"] .gallery-actions button`, { hasText: 'Keep' }).click();
  assert.match((await download).suggestedFilename(), /\.png$/);
  await settled(page);
  assert.ok((await screenRgb(page)).subarray(0, ROWS).equals(expectedFrame('chosen').subarray(0, ROWS)),
    'Keep did not bring the chosen picture\'s colouring back');

  // The house's colouring, taken back to the fresh picture above, opens as it was left.
  await openGallery(page);
  await thumbnailIs(page, 'default.sdf', 'start');
  await page.locator('#gallery-list li[data-picture="default.sdf"] .gallery-actions button', { hasText: 'Colour it' }).click();
  await page.waitForFunction(() => !window.pembol.bringingBack());
  await settled(page);
  await assertScreen(page, 'start', 'gallery-fresh');
  assert.equal(await page.locator('#status').textContent(), '');

  // Print from the gallery: the chosen picture comes back, then the
  // browser's print dialog (here a stand-in) is asked for with its title.
  await page.evaluate(() => { window.print = () => { window.pembol.printedAs = document.title; }; });
  await openGallery(page);
  const chosenTitle = await page.locator(`#gallery-list li[data-picture="${chosen}"] strong`).textContent();
  await page.locator(`#gallery-list li[data-picture="${chosen}"] .gallery-actions button`, { hasText: 'Print' }).click();
  await page.waitForFunction(() => window.pembol.printedAs !== undefined);
  assert.equal(await page.evaluate(() => window.pembol.printedAs), 'pembol - ' + chosenTitle);
  assert.ok((await screenRgb(page)).subarray(0, ROWS).equals(expectedFrame('chosen').subarray(0, ROWS)),
    'Print did not bring the chosen picture\'s colouring back');
  assert.deepEqual(errors, []);
  await context.close();
});

test('removing one colouring and forgetting all ask first; one tap leaves them', { timeout: 90000 }, async () => {
  const { page, errors, context } = await openSite(browser, site.url);
  for (const [x, y] of FILL) await click(page, x, y);
  for (const [x, y] of CHOSEN) await click(page, x, y);
  await kept(page);
  await openGallery(page);
  const both = await entries(page);
  assert.equal(both.length, 2);

  // One tap on Remove, then "Keep it": nothing goes.
  await page.locator('#gallery-list li[data-picture="default.sdf"] .gallery-actions button', { hasText: 'Remove' }).click();
  assert.match(await page.locator('#gallery-question').textContent(), /Remove your colouring of .*\? It cannot be brought back/);
  await page.locator('#gallery-remove-no').click();
  assert.deepEqual(await entries(page), both);
  // One tap on Forget all, then Cancel, or a wrong answer: nothing goes.
  await page.locator('#gallery-forget').click();
  assert.match(await page.locator('#gallery-grown-up').textContent(), /For a grown-up/);
  // Only the question's own buttons are there while it is asked.
  assert.equal(await page.locator('#gallery-forget').isVisible(), false);
  assert.equal(await page.locator('#gallery-list').isVisible(), false);
  await page.locator('#gallery-forget-no').click();
  assert.deepEqual(await entries(page), both);
  await page.locator('#gallery-forget').click();
  await page.locator('#gallery-answer').fill('1');
  await page.locator('#gallery-forget-yes').click();
  await page.waitForFunction(() => /nothing was forgotten/.test(document.getElementById('status').textContent));
  assert.deepEqual(await entries(page), both);
  await page.locator('#gallery-forget').click();
  await page.locator('#gallery-forget-yes').click();  // no answer at all
  assert.deepEqual(await entries(page), both);

  // Removing the house's colouring for good, over a reload too.
  await page.locator('#gallery-list li[data-picture="default.sdf"] .gallery-actions button', { hasText: 'Remove' }).click();
  await page.locator('#gallery-remove-yes').click();
  await page.waitForFunction(() => document.querySelectorAll('#gallery-list li').length === 1);
  assert.match(await page.locator('#status').textContent(), /is removed/);
  await page.locator('#gallery-close').click();
  await page.reload();
  await settled(page);
  assert.doesNotMatch(await page.locator('#undo').textContent(), /your colouring/, 'the removed colouring came back');
  await openGallery(page);
  assert.deepEqual(await entries(page), both.filter((n) => n !== 'default.sdf'));
  assert.deepEqual(errors, []);
  await context.close();
});

test('a colouring whose picture has left the book is listed to be removed, not opened', { timeout: 60000 }, async () => {
  const { page, errors, context } = await openSite(browser, site.url);
  for (const [x, y] of CHOSEN) await click(page, x, y);
  await kept(page);
  const chosen = await page.evaluate(() => window.pembol.lastPicture());
  await page.reload();
  await settled(page);
  await page.evaluate((name) => window.pembol.module.FS.unlink('/pembol/' + name), chosen);
  await openGallery(page);
  const item = page.locator(`#gallery-list li[data-picture="${chosen}"]`);
  assert.match(await item.textContent(), /no longer in the colouring book/);
  assert.deepEqual(await item.locator('.gallery-actions button').allTextContents(), ['Remove']);
  // Its title is its file's name, without ".sdf".
  assert.equal(await item.locator('strong').textContent(), chosen.replace(/\.sdf$/, ''));
  await item.locator('.gallery-actions button').click();
  await page.locator('#gallery-remove-yes').click();
  await page.waitForFunction(() => document.querySelectorAll('#gallery-list li').length === 0);
  assert.equal(await page.locator('#gallery-empty').isVisible(), true);
  assert.deepEqual(errors, []);
  await context.close();
});
