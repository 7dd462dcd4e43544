// The README's screenshots of the site: docs/web-phone.png (a phone held
// upright, 390 x 844 CSS pixels), docs/web-phone-side.png (a phone on its
// side under the browser's bars, 740 x 300) and docs/web-tablet.png (a
// tablet on its side, 1024 x 768), the start-up page with a few regions
// coloured by taps; and docs/web-colourings.png, "My colourings" on the
// tablet after the house and a chosen picture were coloured.
//
//   node tests/web/screenshots.mjs [SITE] [DOCS]    (SITE: the built site, see lib.mjs)
import path from 'node:path';
import { serveSite, launch, openSite, tap } from './lib.mjs';

const here = path.dirname(new URL(import.meta.url).pathname);
const docs = process.argv[3] || path.resolve(here, '../../docs');
const shots = [
  { file: 'web-phone.png', viewport: { width: 390, height: 844 }, dpr: 2 },
  { file: 'web-phone-side.png', viewport: { width: 740, height: 300 }, dpr: 2 },
  { file: 'web-tablet.png', viewport: { width: 1024, height: 768 }, dpr: 1 },
];
// Swatch, then region: the sky cyan, the wall red, the roof's window yellow.
const taps = [[102, 445], [200, 40], [127, 445], [240, 320], [352, 445], [340, 200]];

const site = await serveSite(process.argv[2] || undefined);
const browser = await launch();
try {
  for (const s of shots) {
    const context = await browser.newContext({ viewport: s.viewport, deviceScaleFactor: s.dpr, hasTouch: true, isMobile: true });
    const { page } = await openSite(browser, site.url, { context });
    for (const [x, y] of taps) await tap(page, x, y);
    await page.screenshot({ path: path.join(docs, s.file) });
    console.log(`${path.join(docs, s.file)}: ${s.viewport.width} x ${s.viewport.height} CSS pixels at ${s.dpr}`);
    await context.close();
  }
  // My colourings: the house as above, then the chooser's second picture.
  const context = await browser.newContext({ viewport: { width: 1024, height: 768 }, deviceScaleFactor: 1, hasTouch: true, isMobile: true });
  const { page } = await openSite(browser, site.url, { context });
  for (const [x, y] of taps) await tap(page, x, y);
  for (const [x, y] of [[530, 440], [60, 278], [340, 425], [52, 445], [200, 40], [177, 445], [320, 300]]) await tap(page, x, y);
  await page.waitForFunction(() => window.pembol.keepingColourings === 0);
  await page.locator('#colourings').click();
  await page.waitForFunction(() => window.pembol.gallery && window.pembol.gallery.listed() !== null);
  const file = path.join(docs, 'web-colourings.png');
  await page.screenshot({ path: file });
  console.log(`${file}: 1024 x 768 CSS pixels at 1`);
  await context.close();
} finally {
  await browser.close();
  await site.close();
}
