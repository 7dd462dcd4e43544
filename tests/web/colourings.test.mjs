// Colourings kept in the browser: after a reload, and after "CIK" and "Start
// again", the first "Back" brings the colouring back exactly, and two tabs
// colouring two pictures keep both. The program's own screens before any
// take-back are the headless backend's, fresh pictures as ever.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { serveSite, launch, openSite, assertScreen, click, settled, expectedFrame, screenRgb, W } from './lib.mjs';

let site, browser;
before(async () => { site = await serveSite(); browser = await launch(); });
after(async () => { await browser?.close(); await site?.close(); });

const ROWS = W * 400 * 3;  // the picture rows of a frame, as RGB bytes

// Clicks the points of a scenario (see scenarios.txt) and checks its frame.
async function play(page, points, frame) {
  for (const [x, y] of points) await click(page, x, y);
  await assertScreen(page, frame);
}
const FILL = [[127, 445], [240, 320]];
const CHOSEN = [[530, 440], [60, 278], [340, 425], [127, 445], [200, 40]];
const CHOOSE_AGAIN = [[530, 440], [60, 278], [340, 425]];

// Until every record the program handed over is in IndexedDB.
async function kept(page) {
  await page.waitForFunction(() => window.pembol.keepingColourings === 0);
}
const backLabel = (page) => page.locator('#undo').textContent();

// After "Back": the picture rows are those of `frame`.
async function broughtBack(page, frame, label) {
  assert.match(await backLabel(page), /your colouring/, `${label}: Back does not say a colouring waits`);
  await page.locator('#undo').click();
  await settled(page);
  const rows = (await screenRgb(page)).subarray(0, ROWS);
  assert.ok(rows.equals(expectedFrame(frame).subarray(0, ROWS)), `${label}: Back did not bring back the colouring of "${frame}"`);
  assert.doesNotMatch(await backLabel(page), /your colouring/);
}

test('a reload, then Back, gives the colouring back', { timeout: 60000 }, async () => {
  const { page, errors, context } = await openSite(browser, site.url);
  assert.doesNotMatch(await backLabel(page), /your colouring/);
  await play(page, FILL, 'fill');
  await kept(page);
  await page.reload();
  await settled(page);
  await assertScreen(page, 'start', 'reloaded-start');
  await broughtBack(page, 'fill', 'reload');
  // Again goes forward to the fresh picture.
  await page.locator('#redo').click();
  await settled(page);
  await assertScreen(page, 'start', 'reloaded-again');
  assert.deepEqual(errors, []);
  await context.close();
});

test('CIK and Start again, then Back, gives the colouring back', { timeout: 60000 }, async () => {
  const { page, errors, context } = await openSite(browser, site.url);
  await play(page, FILL, 'fill');
  await click(page, 600, 440, { ends: true });
  await page.waitForFunction(() => window.pembol.exitCode === 0);
  await page.locator('#restart').click();
  await settled(page);
  await assertScreen(page, 'start', 'restarted-start');
  await broughtBack(page, 'fill', 'start again');
  assert.deepEqual(errors, []);
  await context.close();
});

test('two tabs colouring two pictures keep both; Forget colourings clears them', { timeout: 90000 }, async () => {
  const { page: house, context } = await openSite(browser, site.url);
  const { page: other } = await openSite(browser, site.url, { context });
  await play(house, FILL, 'fill');
  await play(other, CHOSEN, 'chosen');
  await kept(house);
  await kept(other);

  const { page: third, errors } = await openSite(browser, site.url, { context });
  await assertScreen(third, 'start', 'third-start');
  await broughtBack(third, 'fill', 'the house');
  await play(third, CHOOSE_AGAIN, 'chosen-fresh');
  await broughtBack(third, 'chosen', 'the chosen picture');
  await kept(third);

  await third.locator('#forget').click();
  await third.waitForFunction(() => /Forgot 2 colourings/.test(document.getElementById('status').textContent));
  await third.reload();
  await settled(third);
  assert.doesNotMatch(await backLabel(third), /your colouring/);
  assert.equal(await third.locator('#undo').isDisabled(), true);
  assert.deepEqual(errors, []);
  await context.close();
});

// As an earlier version of the page kept colourings: in a database of their
// own, "pembol-colourings", with stores "records" and "sizes". `moved` takes
// the page's records out of its own database and into that one.
function database(name, version, stores) {
  return new Promise((resolve, reject) => {
    const req = indexedDB.open(name, version);
    req.onupgradeneeded = () => { for (const s of stores) req.result.createObjectStore(s, { keyPath: 'key' }); };
    req.onsuccess = () => resolve(req.result);
    req.onerror = () => reject(req.error);
  });
}
const PAGE_DATABASE = ['pembol-page', 1, ['colourings', 'colouringSizes']];
const EARLIER_DATABASE = ['pembol-colourings', 1, ['records', 'sizes']];

test('colourings an earlier version kept come back after the update, and only once', { timeout: 60000 }, async () => {
  const { page, errors, context } = await openSite(browser, site.url);
  await play(page, FILL, 'fill');
  await kept(page);
  await page.evaluate(async ([open, here, there]) => {
    const database = new Function('return ' + open)();
    const [now, earlier] = [await database(...here), await database(...there)];
    const take = now.transaction(here[2], 'readwrite');
    const found = {};
    for (const s of here[2]) {
      const req = take.objectStore(s).getAll();
      req.onsuccess = () => { found[s] = req.result; take.objectStore(s).clear(); };
    }
    await new Promise((resolve) => { take.oncomplete = resolve; });
    const put = earlier.transaction(there[2], 'readwrite');
    for (const r of found.colourings) put.objectStore('records').put(r);
    for (const r of found.colouringSizes) put.objectStore('sizes').put(r);
    await new Promise((resolve) => { put.oncomplete = resolve; });
    now.close();
    earlier.close();
  }, [database.toString(), PAGE_DATABASE, EARLIER_DATABASE]);

  await page.reload();
  await settled(page);
  await broughtBack(page, 'fill', 'after the update');
  // The earlier database is left empty: forgetting now forgets for good.
  const left = await page.evaluate(async ([open, there]) => {
    const earlier = await new Function('return ' + open)()(...there);
    const n = await new Promise((resolve) => {
      const req = earlier.transaction('records').objectStore('records').count();
      req.onsuccess = () => resolve(req.result);
    });
    earlier.close();
    return n;
  }, [database.toString(), EARLIER_DATABASE]);
  assert.equal(left, 0, 'the earlier database still holds colourings');
  await page.locator('#forget').click();
  await page.waitForFunction(() => /Forgot 1 colouring/.test(document.getElementById('status').textContent));
  await page.reload();
  await settled(page);
  assert.doesNotMatch(await backLabel(page), /your colouring/);
  assert.deepEqual(errors, []);
  await context.close();
});
