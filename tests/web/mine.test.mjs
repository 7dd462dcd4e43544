// The user's own pictures kept safe and in order: two tabs adding a picture
// of the same name keep both, "My pictures" lists the added pictures (never
// the site's own) and removes them for good, and a picture the open chooser
// may still show leaves the folder only once the program is back on the
// colouring screen.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { serveSite, launch, openSite, click, settled, drop, statusAfter } from './lib.mjs';

const bundled = path.join(path.dirname(new URL(import.meta.url).pathname), '../../pictures');
const cat = fs.readFileSync(path.join(bundled, 'cat.sdf'));
const rocket = fs.readFileSync(path.join(bundled, 'rocket.sdf'));

let site, browser;
before(async () => { site = await serveSite(); browser = await launch(); });
after(async () => { await browser?.close(); await site?.close(); });

const folder = (page) => page.evaluate(() => window.pembol.folder());

async function listed(page) {
  await page.locator('#mine-open').click();
  await page.locator('#mine').waitFor({ state: 'visible' });
  return page.locator('#mine-list li span').allTextContents();
}

test('two tabs add a picture of the same name at once: both are kept', { timeout: 60000 }, async () => {
  assert.notEqual(cat.length, rocket.length);
  const context = await browser.newContext({ viewport: { width: 1024, height: 768 } });
  const a = await openSite(browser, site.url, { context });
  const b = await openSite(browser, site.url, { context });
  await Promise.all([drop(a.page, 'pic.sdf', cat), drop(b.page, 'pic.sdf', rocket)]);
  const said = [await statusAfter(a.page, ''), await statusAfter(b.page, '')].sort();
  assert.deepEqual(said, ['pic.sdf is already among your pictures: added as pic-2.sdf', 'pic.sdf: added']);

  await a.page.reload();
  await settled(a.page);
  const files = await folder(a.page);
  assert.deepEqual([files['pic.sdf'], files['pic-2.sdf']].sort(), [cat.length, rocket.length].sort());
  assert.deepEqual(await listed(a.page), ['pic-2.sdf', 'pic.sdf']);
  // The tab not reloaded has both too, once it lists them.
  assert.deepEqual(await listed(b.page), ['pic-2.sdf', 'pic.sdf']);
  assert.ok('pic.sdf' in await folder(b.page) && 'pic-2.sdf' in await folder(b.page));
  assert.deepEqual([...a.errors, ...b.errors], []);
  await context.close();
});

test('My pictures removes an added picture for good; the site\'s own are not listed', { timeout: 60000 }, async () => {
  const { page, context, errors } = await openSite(browser, site.url);
  assert.deepEqual(await listed(page), []);
  assert.equal(await page.locator('#mine-empty').isVisible(), true);
  await page.locator('#mine-close').click();

  await drop(page, 'Kätzchen mit Wolle.sdf', cat);
  assert.equal(await statusAfter(page, ''),
    'Kätzchen mit Wolle.sdf: added as katzchen.sdf (the chooser shows names of up to 12 letters, digits and -)');
  await drop(page, 'rocket.sdf', rocket);
  await statusAfter(page, 'Kätzchen mit Wolle.sdf: added as katzchen.sdf (the chooser shows names of up to 12 letters, digits and -)');
  assert.deepEqual(await listed(page), ['katzchen.sdf', 'rocket-2.sdf']);
  await page.getByRole('button', { name: 'Remove katzchen.sdf' }).click();
  await page.waitForFunction(() => document.querySelectorAll('#mine-list li').length === 1);
  assert.match(await page.locator('#status').textContent(), /^katzchen\.sdf removed$/);
  assert.equal((await folder(page))['katzchen.sdf'], undefined);
  await page.locator('#mine-close').click();

  await page.reload();
  await settled(page);
  const files = await folder(page);
  assert.equal(files['katzchen.sdf'], undefined);
  assert.equal(files['rocket-2.sdf'], rocket.length);
  assert.equal(files['rocket.sdf'], rocket.length, 'the site\'s own rocket is there still');
  assert.deepEqual(await listed(page), ['rocket-2.sdf']);
  await page.locator('#mine-close').click();

  // In the chooser the list on the screen may still name it: it leaves the
  // folder once the program is back on the colouring screen.
  await click(page, 530, 440);  // RESIM SEC
  await listed(page);
  await page.getByRole('button', { name: 'Remove rocket-2.sdf' }).click();
  await page.waitForFunction(() => document.querySelectorAll('#mine-list li').length === 0);
  assert.match(await page.locator('#status').textContent(), /leaves the chooser/);
  assert.equal((await folder(page))['rocket-2.sdf'], rocket.length);
  await page.locator('#mine-close').click();
  await click(page, 340, 425);  // the return button
  assert.equal((await folder(page))['rocket-2.sdf'], undefined);
  assert.deepEqual(errors, []);
  await context.close();
});

test('pictures kept under names that no longer fit move to fitting free names', { timeout: 60000 }, async () => {
  const { page, context, errors } = await openSite(browser, site.url);
  // As an earlier version of the page kept them: a long name, and a name the site's own picture has.
  await page.evaluate(([a, b]) => new Promise((resolve, reject) => {
    const req = indexedDB.open('pembol', 1);
    req.onupgradeneeded = () => req.result.createObjectStore('pictures', { keyPath: 'name' });
    req.onsuccess = () => {
      const tx = req.result.transaction('pictures', 'readwrite');
      const s = tx.objectStore('pictures');
      s.put({ name: 'our summer holiday.sdf', bytes: Uint8Array.from(atob(a), (c) => c.charCodeAt(0)), added: 1 });
      s.put({ name: 'cat.sdf', bytes: Uint8Array.from(atob(b), (c) => c.charCodeAt(0)), added: 2 });
      tx.oncomplete = () => { req.result.close(); resolve(); };
      tx.onerror = () => reject(tx.error);
    };
    req.onerror = () => reject(req.error);
  }), [rocket.toString('base64'), rocket.toString('base64')]);
  await page.reload();
  await settled(page);
  const files = await folder(page);
  assert.equal(files['our-summ.sdf'], rocket.length);
  assert.equal(files['cat-2.sdf'], rocket.length);
  assert.equal(files['cat.sdf'], cat.length, 'the site\'s own cat is there still');
  assert.equal(files['our summer holiday.sdf'], undefined);
  assert.deepEqual(await listed(page), ['cat-2.sdf', 'our-summ.sdf']);
  assert.deepEqual(errors, []);
  await context.close();
});
