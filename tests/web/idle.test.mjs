// An idle page costs next to nothing: while the program waits for a click it
// puts no frame on the canvas, and the CPU time of the page's renderer process
// over 10 s is no more than that of the same page after the program has ended
// (no program at all, measured in the same run) plus a small share of one
// core (2 %).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { serveSite, launch, openSite, click } from './lib.mjs';

let site, browser;
before(async () => { site = await serveSite(); browser = await launch(); });
after(async () => { await browser?.close(); await site?.close(); });

const SECONDS = 10;

// CPU seconds used so far by every renderer process of the browser (one page is open).
async function rendererCpu(cdp) {
  const { processInfo } = await cdp.send('SystemInfo.getProcessInfo');
  const renderers = processInfo.filter((p) => p.type === 'renderer');
  assert.ok(renderers.length > 0, 'no renderer process seen');
  return renderers.reduce((sum, p) => sum + p.cpuTime, 0);
}

async function measure(cdp) {
  const start = await rendererCpu(cdp);
  const t0 = Date.now();
  await new Promise((r) => setTimeout(r, SECONDS * 1000));
  const used = await rendererCpu(cdp) - start;
  return used / ((Date.now() - t0) / 1000);
}

test('an idle page uses next to no CPU', { timeout: 60000 }, async () => {
  const cdp = await browser.newBrowserCDPSession();
  const { page, errors } = await openSite(browser, site.url);
  await click(page, 127, 445);
  // Start-up work (compiling the program's code, the service worker keeping
  // the site's files) is over within a few seconds; idling is what follows.
  await page.evaluate(() => navigator.serviceWorker.ready);
  await new Promise((r) => setTimeout(r, 3000));
  const framesBefore = await page.evaluate(() => window.pembol.presents);
  const idle = await measure(cdp);
  const framesWhileIdle = await page.evaluate(() => window.pembol.presents) - framesBefore;
  await click(page, 600, 440, { ends: true });  // CIK: no program any more
  await page.waitForFunction(() => document.body.dataset.exitCode === '0');
  const ended = await measure(cdp);
  console.log(`renderer CPU while the program waits: ${(idle * 100).toFixed(2)} % of one core; ` +
    `with the program ended: ${(ended * 100).toFixed(2)} %; frames put on the canvas while waiting: ${framesWhileIdle}`);
  assert.equal(framesWhileIdle, 0, 'the waiting program put frames on the canvas');
  assert.ok(idle - ended < 0.02,
    `the waiting program cost ${((idle - ended) * 100).toFixed(2)} % of one core more than the page without it`);
  assert.deepEqual(errors, []);
});
