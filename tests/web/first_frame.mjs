// How long the site takes to show its first frame, on loopback and on a slow
// link (Chromium's network emulation: 1.6 Mbit/s down, 150 ms round trips),
// on a first visit (no worker, nothing cached); the median of five loads
// each. Not a test: it prints the times that the README reports.
//
//   node tests/web/first_frame.mjs [SITE]      (SITE: the built site, see lib.mjs)
import { serveSite, launch } from './lib.mjs';

const RUNS = 5;
const links = [
  { name: 'loopback', conditions: null },
  { name: '1.6 Mbit/s, 150 ms round trips', conditions: { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 750e3 / 8 } },
];

const site = await serveSite(process.argv[2] || undefined);
const browser = await launch();
try {
  for (const link of links) {
    const times = [];
    for (let i = 0; i < RUNS; i++) {
      const context = await browser.newContext({ serviceWorkers: 'block', viewport: { width: 1280, height: 800 } });
      const page = await context.newPage();
      const cdp = await context.newCDPSession(page);
      await cdp.send('Network.enable');
      await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
      if (link.conditions) await cdp.send('Network.emulateNetworkConditions', link.conditions);
      await page.goto(site.url);
      await page.waitForFunction(() => window.pembol && window.pembol.firstFrame !== undefined, null, { timeout: 60000 });
      times.push(await page.evaluate(() => window.pembol.firstFrame));
      await context.close();
    }
    times.sort((a, b) => a - b);
    console.log(`first frame, ${link.name}: ${(times[RUNS >> 1] / 1000).toFixed(2)} s (median of ${RUNS}; ` +
      `${times.map((t) => (t / 1000).toFixed(2)).join(', ')})`);
  }
} finally {
  await browser.close();
  await site.close();
}
