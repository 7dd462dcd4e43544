// How long "Make a page" takes for a 12-megapixel photo in this machine's
// Chromium: from the file chosen to the page shown, split into the decoding
// (the browser's, the photo whole, as the tool reads it) and the
// making (the page-maker's WebAssembly in its worker, and the answer back).
// The baseline, measured in the same run, is the browser decoding the same
// photo whole into pixels and nothing more. A measurement to read, not a
// test: it fails only when no page is made. Needs the built site.
//
//   node tests/web/makepage.bench.mjs [RUNS]
import { serveSite, launch, openSite, reveal } from './lib.mjs';
import { photo12mp } from './images.mjs';

const runs = Number(process.argv[2]) || 5;
const median = (xs) => xs.slice().sort((a, b) => a - b)[Math.floor(xs.length / 2)];

const site = await serveSite();
const browser = await launch();
try {
  const { page } = await openSite(browser, site.url);
  page.setDefaultTimeout(60000);
  const photo = await photo12mp(page);
  await reveal(page, '#make');
  await page.click('#make');
  await page.waitForSelector('#makepage:not([hidden])');
  const total = [], decode = [], make = [], baseline = [];
  for (let i = 0; i < runs; i++) {
    baseline.push(await page.evaluate(async (b64) => {
      const file = new Blob([Uint8Array.from(atob(b64), (c) => c.charCodeAt(0))], { type: 'image/jpeg' });
      const t0 = performance.now();
      const bitmap = await createImageBitmap(file, { imageOrientation: 'from-image' });
      const c = new OffscreenCanvas(bitmap.width, bitmap.height);
      const g = c.getContext('2d', { willReadFrequently: true });
      g.drawImage(bitmap, 0, 0);
      g.getImageData(0, 0, c.width, c.height);
      bitmap.close();
      return performance.now() - t0;
    }, photo.toString('base64')));
    await page.evaluate(() => { window.pembol.made = null; });
    await page.setInputFiles('#make-file', { name: 'photo.jpg', mimeType: 'image/jpeg', buffer: photo });
    await page.waitForSelector('#make-result:not([hidden]), #make-failed:not([hidden])');
    const made = await page.evaluate(() => window.pembol.made);
    if (!made) throw new Error('no page was made: ' + await page.locator('#make-failed').textContent());
    total.push(made.totalMs);
    decode.push(made.decodeMs);
    make.push(made.makeMs);
    if (i === 0) console.log(`the page: ${made.report.regions} regions; faults: ${made.report.faults.join('; ') || 'none'}`);
    await page.click('#make-again');
  }
  const b = median(baseline);
  const row = (what, xs) => console.log(`| ${what.padEnd(44)} | ${String(median(xs)).padStart(6)} ms | ${(median(xs) / b).toFixed(2).padStart(5)} |`);
  console.log(`12-megapixel photo (4000 x 3000 JPEG, ${Math.round(photo.length / 1024)} KiB), median of ${runs} runs:`);
  console.log('| what                                         |   time    | ratio |');
  console.log('|----------------------------------------------|-----------|-------|');
  row('file chosen to page shown (the target: 1 s)', total);
  row('  decoding in the page', decode);
  row('  making and checking in the worker', make);
  row('baseline: the browser decoding it whole', baseline.map(Math.round));
} finally {
  await browser.close();
  await site.close();
}
