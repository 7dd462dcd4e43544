// A finger colours like the mouse: a tap on a swatch picks it and a tap into
// the picture fills, as the same clicks do on the headless backend.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { serveSite, launch, openSite, assertScreen, tap, expectedFrame } from './lib.mjs';

let site, browser;
before(async () => { site = await serveSite(); browser = await launch(); });
after(async () => { await browser?.close(); await site?.close(); });

test('taps pick a swatch and fill a region', { timeout: 60000 }, async () => {
  assert.notDeepEqual(expectedFrame('start'), expectedFrame('tap-fill'));
  const { page, errors } = await openSite(browser, site.url, { hasTouch: true, viewport: { width: 1024, height: 768 } });
  await assertScreen(page, 'start');
  await tap(page, 102, 445);  // the cyan swatch
  await tap(page, 200, 40);   // the sky
  await assertScreen(page, 'tap-fill');
  // The page itself neither scrolled nor zoomed.
  const view = await page.evaluate(() => [window.scrollX, window.scrollY, window.visualViewport ? window.visualViewport.scale : 1]);
  assert.deepEqual(view, [0, 0, 1]);
  assert.deepEqual(errors, []);
});
