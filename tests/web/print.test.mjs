// Printing from the page: the "Print" button opens the browser's print
// dialog, Ctrl+P stays the browser's, and what either prints (Chromium's own
// print to PDF, read back with poppler) is the coloured picture alone, filling
// a landscape sheet, sharp, with its title under it and none of the controls.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { serveSite, launch, openSite, click, settled, screenRgb, outDir, W } from './lib.mjs';

// The first page's title: the description in its header, without the level
// a bundled page's description begins with ("3-5 House and garden" prints
// as "House and garden").
const here = path.dirname(new URL(import.meta.url).pathname);
const header = fs.readFileSync(path.resolve(here, '../../pictures/default.sdf')).subarray(34, 54);
const description = header.subarray(0, header.indexOf(0) < 0 ? 20 : header.indexOf(0)).toString('utf8');
const title = description.replace(/^[0-9]{1,2}-[0-9]{1,2} +/, '');

let site, browser;
before(async () => { site = await serveSite(); browser = await launch(); });
after(async () => { await browser?.close(); await site?.close(); });

// A page of a PDF rendered by pdftoppm: { width, height, rgb }.
function rasterise(pdf, dpi) {
  const base = pdf.replace(/\.pdf$/, '');
  execFileSync('pdftoppm', ['-r', String(dpi), '-f', '1', '-l', '1', '-singlefile', pdf, base]);
  const data = fs.readFileSync(base + '.ppm');
  const header = /^P6\s+(\d+)\s+(\d+)\s+255\s/.exec(data.subarray(0, 32).toString('latin1'));
  assert.ok(header, 'pdftoppm wrote no PPM');
  return { width: Number(header[1]), height: Number(header[2]), rgb: data.subarray(header[0].length) };
}

// Where the picture lies on the sheet: the box of everything not white above
// the title line (the picture's frame lines run along its top, left and
// bottom edges), in printer pixels.
function pictureBox(r) {
  let left = r.width, right = -1, top = r.height, bottom = -1;
  for (let y = 0; y < r.height; y++) {
    for (let x = 0; x < r.width; x++) {
      const i = (y * r.width + x) * 3;
      if (r.rgb[i] + r.rgb[i + 1] + r.rgb[i + 2] < 3 * 100) {
        left = Math.min(left, x); right = Math.max(right, x); top = Math.min(top, y); bottom = Math.max(bottom, y);
      }
    }
  }
  const width = right - left + 1;
  return { left, top, width, height: width * 400 / W, inkBottom: bottom };
}

test('Print and Ctrl+P print the coloured picture alone, filling a landscape sheet', { timeout: 90000 }, async () => {
  const { page, errors, context } = await openSite(browser, site.url);
  await click(page, 127, 445);
  await click(page, 240, 320);
  await click(page, 52, 445);
  await click(page, 200, 40);
  const canvas = await screenRgb(page);

  // Ctrl+P is the browser's: the page leaves it alone and the program never sees it.
  await page.evaluate(() => {
    window.lastKeyTaken = null;
    window.addEventListener('keydown', (e) => { window.lastKeyTaken = e.defaultPrevented; });
  });
  await page.keyboard.press('Control+KeyP');
  await settled(page);
  assert.equal(await page.evaluate(() => window.lastKeyTaken), false, 'the page took Ctrl+P from the browser');

  // The button opens the print dialog (here counted instead of shown).
  await page.evaluate(() => { window.printed = 0; window.print = () => { window.printed += 1; }; });
  assert.equal(await page.locator('#print').isEnabled(), true);
  await page.locator('#print').click();
  assert.equal(await page.evaluate(() => window.printed), 1);
  assert.ok(title.trim().length > 0);
  assert.notEqual(title, description, 'the bundled first page has a level to leave out');
  assert.equal(await page.evaluate(() => document.title), 'pembol - ' + title);

  await page.emulateMedia({ media: 'print' });
  fs.mkdirSync(outDir, { recursive: true });
  const pdf = path.join(outDir, 'printed.pdf');
  fs.writeFileSync(pdf, await page.pdf({ preferCSSPageSize: true }));
  await page.emulateMedia({ media: 'screen' });

  const info = execFileSync('pdfinfo', [pdf]).toString();
  assert.match(info, /Pages:\s+1\n/);
  const [, sheetW, sheetH] = /Page size:\s+([\d.]+) x ([\d.]+) pts/.exec(info).map(Number);
  assert.ok(sheetW > sheetH, `the sheet is not landscape: ${sheetW} x ${sheetH} pt`);
  // Only the title is written on the sheet: no button, no status line.
  assert.equal(execFileSync('pdftotext', [pdf, '-']).toString().trim(), title.trim());

  // At 300 dpi a picture pixel is several printer pixels wide.
  const dpi = 300;
  const r = rasterise(pdf, dpi);
  const box = pictureBox(r);
  const margin = 10 / 25.4 * dpi;
  // The picture spans the sheet between its side margins (within a few printer pixels).
  assert.ok(Math.abs(box.width - (r.width - 2 * margin)) < 8, `the picture is ${box.width} of ${r.width} printer pixels wide`);
  assert.ok(box.top + box.height < r.height - margin, 'the picture runs off the sheet');
  // Every picture pixel, read at its middle, is the canvas's colour exactly.
  const scale = box.width / W;
  let wrong = 0;
  for (let y = 0; y < 400; y++) {
    for (let x = 0; x < W; x++) {
      const want = canvas.subarray((y * W + x) * 3, (y * W + x) * 3 + 3);
      const px = Math.floor(box.left + (x + 0.5) * scale), py = Math.floor(box.top + (y + 0.5) * scale);
      const got = r.rgb.subarray((py * r.width + px) * 3, (py * r.width + px) * 3 + 3);
      if (Math.abs(got[0] - want[0]) > 2 || Math.abs(got[1] - want[1]) > 2 || Math.abs(got[2] - want[2]) > 2) wrong += 1;
    }
  }
  assert.equal(wrong, 0, `${wrong} picture pixels show another colour on the sheet`);
  // Sharp: every printer pixel on the picture shows one of the picture's
  // colours, none a mix of two where pixels meet (the printer pixels the
  // picture's edges cross mix it with the paper).
  const colours = new Set();
  for (let i = 0; i < W * 400 * 3; i += 3) colours.add((canvas[i] << 16) | (canvas[i + 1] << 8) | canvas[i + 2]);
  let mixed = 0;
  for (let py = box.top + 1; py < box.top + box.height - 2; py++) {
    for (let px = box.left + 1; px < box.left + box.width - 1; px++) {
      const i = (py * r.width + px) * 3;
      if (!colours.has((r.rgb[i] << 16) | (r.rgb[i + 1] << 8) | r.rgb[i + 2])) mixed += 1;
    }
  }
  assert.equal(mixed, 0, `${mixed} printer pixels on the picture mix its colours: it is not sharp`);
  assert.deepEqual(errors, []);
  await context.close();
});
