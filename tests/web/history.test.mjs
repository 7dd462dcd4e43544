// Taking back and putting back on the page: Ctrl+Z and the buttons go through
// the same history as the desktop, and the screens are the headless backend's
// for the same commands. "Keep" downloads the picture rows as the desktop's
// PNG, which must hold exactly the frame's pixels and be, byte for byte, the
// file the desktop's Ctrl+S writes of the same frame.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { serveSite, launch, openSite, assertScreen, click, settled, expectedFrame, framesDir, W } from './lib.mjs';

let site, browser;
before(async () => { site = await serveSite(); browser = await launch(); });
after(async () => { await browser?.close(); await site?.close(); });

// The pixels of an indexed PNG as RGB bytes (the chunks, the inflated rows, filter 0 only).
function pngRgb(data) {
  assert.deepEqual([...data.subarray(0, 8)], [137, 80, 78, 71, 13, 10, 26, 10]);
  let at = 8, width = 0, height = 0, depth = 0, palette = null;
  const idat = [];
  while (at < data.length) {
    const len = data.readUInt32BE(at);
    const type = data.subarray(at + 4, at + 8).toString('latin1');
    const body = data.subarray(at + 8, at + 8 + len);
    if (type === 'IHDR') { width = body.readUInt32BE(0); height = body.readUInt32BE(4); depth = body[8]; assert.equal(body[9], 3); }
    if (type === 'PLTE') palette = body;
    if (type === 'IDAT') idat.push(body);
    at += 12 + len;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = Math.ceil(width * depth / 8);
  const rgb = Buffer.alloc(width * height * 3);
  for (let y = 0; y < height; y++) {
    assert.equal(raw[y * (stride + 1)], 0, 'only unfiltered rows are expected');
    for (let x = 0; x < width; x++) {
      const byte = raw[y * (stride + 1) + 1 + Math.floor(x * depth / 8)];
      const index = depth === 4 ? (x % 2 === 0 ? byte >> 4 : byte & 15) : byte;
      palette.copy(rgb, (y * width + x) * 3, index * 3, index * 3 + 3);
    }
  }
  return { width, height, rgb };
}

// What the desktop's keep wrote of a scenario's frame (tests/web/frames.cpp).
function desktopKept(name) { return fs.readFileSync(path.join(framesDir, `${name}.png`)); }

// Keeps the picture with the "Keep" button; resolves to the download and its bytes.
async function keep(page) {
  const [download] = await Promise.all([page.waitForEvent('download'), page.locator('#keep').click()]);
  return { download, file: fs.readFileSync(await download.path()) };
}

test('Ctrl+Z and the buttons take back and put back; Keep downloads the picture', { timeout: 60000 }, async () => {
  assert.notDeepEqual(expectedFrame('undone'), expectedFrame('redone'));
  const { page, errors } = await openSite(browser, site.url);
  const buttons = () => page.evaluate(() => ['undo', 'redo', 'keep'].map((id) => !document.getElementById(id).disabled));
  assert.deepEqual(await buttons(), [false, false, true]);
  // The program's memory grows when the history needs more than it started
  // with; the canvas and the page's calls go on working after it has grown.
  const grown = await page.evaluate(() => {
    const Module = window.pembol.module;
    const before = Module.HEAPU8.length;
    const block = Module._malloc(24 << 20);
    Module._free(block);
    return block !== 0 && Module.HEAPU8.length > before;
  });
  assert.equal(grown, true);

  await click(page, 127, 445);
  await click(page, 240, 320);
  await click(page, 52, 445);
  await click(page, 200, 40);
  assert.deepEqual(await buttons(), [true, false, true]);
  await page.keyboard.press('Control+KeyZ');
  await settled(page);
  await assertScreen(page, 'undone');
  assert.deepEqual(await buttons(), [true, true, true]);

  await page.locator('#undo').click();
  await settled(page);
  await page.locator('#redo').click();
  await settled(page);
  await page.locator('#redo').click();
  await settled(page);
  await assertScreen(page, 'redone');
  assert.deepEqual(await buttons(), [true, false, true]);

  const { download, file } = await keep(page);
  assert.match(download.suggestedFilename(), /^default-\d{8}-\d{6}\.png$/);
  // Compressed: the coloured house is a few kilobytes, not the 128 KB of its rows.
  assert.ok(file.length < 16 * 1024, `the kept PNG has ${file.length} bytes`);
  const png = pngRgb(file);
  assert.equal(png.width, 640);
  assert.equal(png.height, 400);
  assert.ok(png.rgb.equals(expectedFrame('redone').subarray(0, W * 400 * 3)), 'the kept PNG is not the picture rows of the screen');
  assert.ok(file.equals(desktopKept('redone')), 'the kept PNG is not the file the desktop keeps of the same colouring');

  // In the chooser there is nothing to take back or keep.
  await click(page, 530, 440);
  assert.deepEqual(await buttons(), [false, false, false]);
  assert.deepEqual(errors, []);
});

test('Keep of the clean house gives the bytes of the desktop\'s Ctrl+S', { timeout: 60000 }, async () => {
  const { page, errors, context } = await openSite(browser, site.url);
  await assertScreen(page, 'start');
  const { file } = await keep(page);
  const desktop = desktopKept('start');
  assert.equal(file.length, desktop.length, 'the page\'s and the desktop\'s PNG differ in length');
  assert.ok(file.equals(desktop), 'the page\'s PNG is not the desktop\'s');
  assert.deepEqual(errors, []);
  await context.close();
});

// A German keyboard has Z and Y the other way round: its Ctrl+Z comes with the
// code of the US Y key and the key "z". The command goes by the key's meaning.
test('Ctrl+Z and Ctrl+Y of a German keyboard take back and put back', { timeout: 60000 }, async () => {
  const { page, errors, context } = await openSite(browser, site.url);
  const cdp = await context.newCDPSession(page);
  const CTRL = 2;
  async function press(code, key, keyCode) {
    for (const type of ['rawKeyDown', 'keyUp'])
      await cdp.send('Input.dispatchKeyEvent', { type, code, key, modifiers: CTRL, windowsVirtualKeyCode: keyCode });
    await settled(page);
  }
  for (const [x, y] of [[127, 445], [240, 320], [52, 445], [200, 40]]) await click(page, x, y);
  await press('KeyY', 'z', 90);
  await assertScreen(page, 'undone', 'german-undone');
  await press('KeyZ', 'y', 89);
  await assertScreen(page, 'redone', 'german-redone');
  assert.deepEqual(errors, []);
  await context.close();
});

// The page and the program talk in the numbers the program hands over; an
// event the program does not know is refused on the console, never taken for
// another kind or command.
test('events of unknown kinds and unknown commands are refused with a console error', { timeout: 30000 }, async () => {
  const { page, context } = await openSite(browser, site.url);
  const consoleErrors = [];
  page.on('console', (m) => { if (m.type() === 'error') consoleErrors.push(m.text()); });
  const protocol = await page.evaluate(() => window.pembol.protocol);
  assert.deepEqual(Object.keys(protocol.commands), ['undo', 'redo', 'keep', 'toggle_full_screen', 'leave_full_screen', 'print']);
  await click(page, 127, 445);
  await click(page, 240, 320);
  const before = await page.evaluate(() => window.pembol.presents);
  await page.evaluate(() => {
    const P = window.pembol.protocol;
    window.pembol.push({ kind: 99, x: 0, y: 0, buttons: 0, code: 0 });
    window.pembol.push({ kind: P.kinds.command, x: 0, y: 0, buttons: 0, code: 0, command: 99 });
  });
  await settled(page);
  await assertScreen(page, 'fill', 'refused-fill');
  assert.equal(await page.evaluate(() => window.pembol.presents), before);
  assert.deepEqual(consoleErrors, ['pembol: refused an input event of unknown kind 99', 'pembol: refused an unknown command 99']);
  await context.close();
});
