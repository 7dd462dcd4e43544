// Loading you can see: from the first paint the page shows that it loads and
// how far it has come; a file that cannot be fetched is named in words with a
// button to try again, and until the program runs nothing that needs it can
// be used. Trying again once the file is there starts the colouring book.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { serveSite, launch, assertScreen, settled } from './lib.mjs';

let site, browser;
before(async () => { site = await serveSite(); browser = await launch(); });
after(async () => { await browser?.close(); await site?.close(); });

// The controls that need the program, and whether each is enabled (one not
// there, before the page's modules have come, is not).
const programControls = (page) => page.evaluate(() =>
  ['undo', 'redo', 'keep', 'add', 'mine-open'].map((id) => [id, !!document.getElementById(id) && !document.getElementById(id).disabled]));
const none = [['undo', false], ['redo', false], ['keep', false], ['add', false], ['mine-open', false]];

test('while the program\'s files are on their way the page shows how far the loading has come', { timeout: 30000 }, async () => {
  // No worker: every file comes from the server, through the test's gate.
  const context = await browser.newContext({ serviceWorkers: 'block' });
  const page = await context.newPage();
  let open;
  const gate = new Promise((r) => { open = r; });
  await context.route('**/pembol-*.wasm', async (route) => { await gate; await route.continue(); });
  await page.goto(site.url, { waitUntil: 'domcontentloaded' });
  // Before any program file has come the loading state is on the screen.
  assert.equal(await page.locator('#loading').isVisible(), true);
  await page.waitForFunction(() => document.getElementById('loading-progress').value > 0);
  const shown = await page.evaluate(() => ({ text: document.getElementById('loading-text').textContent,
    value: document.getElementById('loading-progress').value, ready: window.pembol.ready }));
  assert.match(shown.text, /^Loading the colouring book… \d+ %$/);
  assert.ok(shown.value > 0 && shown.value < 1, `progress ${shown.value}`);
  assert.equal(shown.ready, false);
  assert.deepEqual(await programControls(page), none);
  open();
  await settled(page);
  assert.equal(await page.locator('#loading').isVisible(), false);
  await assertScreen(page, 'start', 'gated-start');
  await context.close();
});

const failures = [
  { what: 'a file the site does not have', file: 'wasm', how: 'refuse', said: /pembol-\w+\.wasm could not be fetched: the site answered 404/ },
  { what: 'a broken connection', file: 'js', how: 'abort', said: /pembol-\w+\.js could not be fetched: there is no connection to the site/ },
  // The page's own modules (one file of them) come before anything else of the page runs.
  { what: 'the page\'s modules not there', file: 'page', how: 'refuse', said: /page-\w+\.js could not be fetched: the site answered 404/ },
];
const failing = (file, p) => (file === 'page' ? /^\/page-\w+\.js$/.test(p) : p.endsWith('.' + file));

for (const f of failures) {
  test(`${f.what}: the page says so, enables nothing, and trying again starts the program`, { timeout: 30000 }, async () => {
    const context = await browser.newContext({ serviceWorkers: 'block' });
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(String(e)));
    let fails = true;
    if (f.how === 'refuse') site.served.refuse = (p) => fails && failing(f.file, p);
    else await context.route(`**/pembol-*.${f.file}`, (route) => (fails ? route.abort('connectionreset') : route.continue()));
    try {
      await page.goto(site.url);
      await page.waitForFunction(() => document.getElementById('loading').classList.contains('bad'));
      assert.match(await page.locator('#loading-text').textContent(), f.said);
      assert.equal(await page.locator('#loading-retry').isVisible(), true);
      assert.deepEqual(await programControls(page), none);
      assert.equal(await page.evaluate(() => !!window.pembol && (window.pembol.ready || window.pembol.running)), false);

      fails = false;
      await page.locator('#loading-retry').click();
      await settled(page);
      assert.equal(await page.locator('#loading').isVisible(), false);
      await assertScreen(page, 'start', `retried-${f.file}-start`);
      assert.deepEqual((await programControls(page)).map(([id, on]) => [id, on]),
        [['undo', false], ['redo', false], ['keep', true], ['add', true], ['mine-open', true]]);
      assert.deepEqual(errors, []);
    } finally {
      site.served.refuse = null;
      await context.close();
    }
  });
}

// The loader and the page's modules share one catalogue of words: once the
// page speaks German, a failure the loader (and the fetching below it) says
// is in German too.
test('the loader says a failure in the page\'s language', { timeout: 30000 }, async () => {
  const context = await browser.newContext({ serviceWorkers: 'block', locale: 'de-DE' });
  const page = await context.newPage();
  let open;
  const gate = new Promise((r) => { open = r; });
  await context.route('**/pembol-*.wasm', async (route) => { await gate; await route.abort('connectionreset'); });
  try {
    await page.goto(site.url, { waitUntil: 'domcontentloaded' });
    await page.waitForFunction(() => document.documentElement.lang === 'de');
    open();
    await page.waitForFunction(() => document.getElementById('loading').classList.contains('bad'));
    assert.match(await page.locator('#loading-text').textContent(),
      /^Das Malbuch ließ sich nicht laden: pembol-\w+\.wasm ließ sich nicht abrufen: es gibt keine Verbindung zur Website\.$/);
    assert.equal(await page.locator('#loading-retry').textContent(), 'Noch einmal');
  } finally {
    await context.close();
  }
});
