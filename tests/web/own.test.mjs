// The user's own pictures: dropped or picked files join the folder under a
// free name, a file that is no picture (or a damaged one) is refused in plain
// words, with the exact fault under "Details", and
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

  // Not pictures: a cut header, the wrong size; a picture whose runs stop
  // short; and a name the chooser would not list. Said plainly: no sizes or
  // counts but under "Details", which has the exact fault.
  let line = 'cat.sdf is already in the folder: added as cat-2.sdf';
  const wide = Buffer.from(apple);
  wide.writeInt32LE(321, 21);
  for (const [name, bytes, plain, details] of [
    ['broken.sdf', apple.subarray(0, 60), /it is not a picture the colouring book can open/, /60 bytes, too few/],
    ['wide.sdf', wide, /it is not a picture the colouring book can open/, /321 x 200/],
    ['short.sdf', apple.subarray(0, 400), /the picture in it is damaged/, /\d+ of 64000 pixels/],
  ]) {
    await drop(page, name, bytes);
    line = await statusAfter(page, line);
    const said = await page.evaluate(() => document.getElementById('status').firstChild.textContent);
    assert.ok(said.startsWith(name + ': not added: '), said);
    assert.match(said, plain);
    assert.doesNotMatch(said.slice(name.length), /\d/, `${name}: a number in the plain words: ${said}`);
    assert.equal(await page.locator('#status').getAttribute('class'), 'bad');
    assert.equal(await page.locator('#status .details').isVisible(), false, 'the details are not folded away');
    await page.locator('#status summary').click();
    assert.match(await page.locator('#status .details').textContent(), details);
  }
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
  for (const name of ['broken.sdf', 'wide.sdf', 'short.sdf', 'apple.png']) assert.equal(folder[name], undefined);
  assert.deepEqual(errors, []);
  await context.close();
});
