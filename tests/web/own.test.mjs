// The user's own pictures: dropped or picked files join the folder under a
// free name, a file that is no picture is refused with a line of text, and
// after a reload the pictures are still in the chooser and colour as on the
// headless backend.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { serveSite, launch, openSite, assertScreen, click, settled, framesDir, drop, statusAfter } from './lib.mjs';

let site, browser;
before(async () => { site = await serveSite(); browser = await launch(); });
after(async () => { await browser?.close(); await site?.close(); });

test('dropped and picked pictures are kept, refused ones are named, and they stay after a reload', { timeout: 90000 }, async () => {
  const apple = fs.readFileSync(path.join(framesDir, 'apple.sdf'));
  const { page, context, errors } = await openSite(browser, site.url);

  await drop(page, 'apple.sdf', apple);
  assert.equal(await statusAfter(page, ''), 'apple.sdf: added');

  // The same picture under the name of a bundled one: kept beside it.
  await page.setInputFiles('#pick', { name: 'cat.sdf', mimeType: 'application/octet-stream', buffer: apple });
  assert.equal(await statusAfter(page, 'apple.sdf: added'), 'cat.sdf is already in the folder: added as cat-2.sdf');

  // Not pictures: a cut header, the wrong size, and a name the chooser would not list.
  const cut = apple.subarray(0, 60);
  await drop(page, 'broken.sdf', cut);
  let line = await statusAfter(page, 'cat.sdf is already in the folder: added as cat-2.sdf');
  assert.match(line, /^broken\.sdf: not added: it is not a picture: header cut short/);
  assert.equal(await page.locator('#status').getAttribute('class'), 'bad');
  const wide = Buffer.from(apple);
  wide.writeInt32LE(321, 21);
  await drop(page, 'wide.sdf', wide);
  line = await statusAfter(page, line);
  assert.match(line, /^wide\.sdf: not added: it is not a picture: size is 321 x 200/);
  await drop(page, 'apple.png', apple);
  line = await statusAfter(page, line);
  assert.match(line, /^apple\.png: not added: its name is not one the chooser lists/);

  await page.reload();
  await settled(page);
  await click(page, 530, 440);  // RESIM SEC: apple.sdf heads the list, cat-2.sdf is beside cat.sdf
  await assertScreen(page, 'own-chooser');
  await click(page, 60, 248);   // apple.sdf
  await click(page, 340, 425);
  await click(page, 127, 445);
  await click(page, 100, 100);
  await assertScreen(page, 'own-chosen');

  // The bundled cat.sdf is the bundled one still.
  const folder = await page.evaluate(() => window.pembol.folder());
  const bundled = path.join(path.dirname(new URL(import.meta.url).pathname), '../../pictures');
  assert.equal(folder['cat.sdf'], fs.statSync(path.join(bundled, 'cat.sdf')).size);
  assert.equal(folder['cat-2.sdf'], apple.length);
  assert.equal(folder['apple.sdf'], apple.length);
  for (const name of ['broken.sdf', 'wide.sdf', 'apple.png']) assert.equal(folder[name], undefined);
  assert.deepEqual(errors, []);
  await context.close();
});
