// The page in the browser's language, and locked for the classroom. A
// browser set to Turkish or German shows the controls in its language, the
// program's own notices too; the Language setting chooses another and is
// remembered. The lock hides every control but Unlock, a click on CIK leaves
// the book running, and only Unlock held for 3 seconds brings the controls
// back.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { serveSite, launch, openSite, click, settled, reveal, statusAfter } from './lib.mjs';

let site, browser;
before(async () => { site = await serveSite(); browser = await launch(); });
after(async () => { await browser?.close(); await site?.close(); });

async function inLanguage(locale) {
  const context = await browser.newContext({ locale, viewport: { width: 1280, height: 1024 }, deviceScaleFactor: 1 });
  return openSite(browser, site.url, { context });
}

// The controls' words once the page has put them in its language.
async function words(page) {
  await page.waitForFunction(() => document.documentElement.lang !== 'en' || !navigator.language.startsWith('tr'));
  return page.evaluate(() => ({
    lang: document.documentElement.lang,
    keep: document.getElementById('keep').textContent,
    add: document.getElementById('add').textContent,
    lock: document.getElementById('lock').textContent,
    more: document.getElementById('more-open').textContent,
    language: document.getElementById('language').value,
  }));
}

test('a browser set to Turkish or German shows the controls in its language', { timeout: 60000 }, async () => {
  const cases = [
    ['tr-TR', { lang: 'tr', keep: 'Sakla', add: 'Resim ekle', lock: 'Sınıf için kilitle', more: 'Daha fazla\u2026', language: 'tr' }],
    ['de-DE', { lang: 'de', keep: 'Behalten', add: 'Bilder hinzufügen', lock: 'Für die Klasse sperren', more: 'Mehr \u2026', language: 'de' }],
    ['en-GB', { lang: 'en', keep: 'Keep', add: 'Add pictures', lock: 'Lock for the classroom', more: 'More\u2026', language: 'en' }],
    // A language the site has not: English.
    ['ja-JP', { lang: 'en', keep: 'Keep', add: 'Add pictures', lock: 'Lock for the classroom', more: 'More\u2026', language: 'en' }],
  ];
  for (const [locale, want] of cases) {
    const { context, page, errors } = await inLanguage(locale);
    await page.waitForFunction((l) => document.documentElement.lang === l, want.lang);
    assert.deepEqual(await words(page), want, locale);
    assert.deepEqual(errors, [], locale);
    await context.close();
  }
});

test('the program\'s own notices come in the page\'s language', { timeout: 60000 }, async () => {
  const { context, page, errors } = await inLanguage('de-DE');
  await page.waitForFunction(() => document.documentElement.lang === 'de');
  await click(page, 52, 445);   // a colour
  await click(page, 200, 40);   // a fill
  await reveal(page, '#keep');
  const before = await page.locator('#status').textContent();
  await page.click('#keep');
  assert.match(await statusAfter(page, before), /^Bild behalten als ein Download: .*\.png$/);
  assert.deepEqual(errors, []);
  await context.close();
});

test('the Language setting chooses another language, remembered on this browser', { timeout: 60000 }, async () => {
  const { context, page, errors } = await inLanguage('de-DE');
  await page.waitForFunction(() => document.documentElement.lang === 'de');
  await reveal(page, '#language');
  await page.selectOption('#language', 'fr');
  await page.waitForFunction(() => document.documentElement.lang === 'fr');
  assert.equal(await page.locator('#keep').textContent(), 'Garder');
  assert.equal(await page.locator('#keep').getAttribute('title'), 'Garder le dessin : le télécharger en fichier PNG');
  await page.reload();
  await settled(page);
  await page.waitForFunction(() => document.documentElement.lang === 'fr');
  assert.equal(await page.locator('#add').textContent(), 'Ajouter des dessins');
  assert.deepEqual(errors, []);
  await context.close();
});

test('the classroom lock hides the controls until Unlock is held for 3 seconds', { timeout: 60000 }, async () => {
  const { context, page, errors } = await openSite(browser, site.url);
  await reveal(page, '#lock');
  await page.click('#lock');
  await page.waitForFunction(() => document.body.classList.contains('locked'));
  assert.equal(await page.locator('#controls').isVisible(), false);
  assert.equal(await page.locator('#unlock').isVisible(), true);

  // A click on CIK leaves the book running: the program says how it ends,
  // and goes on colouring.
  const before = await page.locator('#status').textContent();
  await click(page, 600, 440);
  assert.match(await statusAfter(page, before), /the book stays open/);
  assert.equal(await page.evaluate(() => window.pembol.running), true);
  await click(page, 52, 445);
  await click(page, 200, 40);
  assert.equal(await page.evaluate(() => window.pembol.running), true);

  // A reload keeps the lock.
  await page.reload();
  await settled(page);
  assert.equal(await page.evaluate(() => document.body.classList.contains('locked')), true);
  assert.equal(await page.locator('#controls').isVisible(), false);

  // A short press does not unlock; a hold of 3 seconds does, counting down.
  const box = await page.locator('#unlock').boundingBox();
  await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
  await page.mouse.down();
  await page.waitForFunction(() => /Keep holding: [123] second/.test(document.getElementById('unlock').textContent));
  await page.mouse.up();
  assert.equal(await page.evaluate(() => document.body.classList.contains('locked')), true);
  await page.mouse.down();
  await page.waitForFunction(() => !document.body.classList.contains('locked'), null, { timeout: 6000 });
  await page.mouse.up();
  assert.equal(await page.locator('#controls').isVisible(), true);
  assert.equal(await page.locator('#unlock').isVisible(), false);

  // Unlocked, CIK ends the book as ever.
  await click(page, 600, 440, { ends: true });
  await page.waitForFunction(() => document.body.dataset.exitCode === '0');
  assert.deepEqual(errors, []);
  await context.close();
});
