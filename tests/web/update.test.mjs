// A new version of the site replaces the old one whole. Version 1 is visited
// (its service worker keeps it), then version 2 is put on a plain static
// server (no Cache-Control, as Python's http.server) with file dates older
// than version 1's, so the browser's HTTP cache and any revalidation would
// answer with version 1's files. The page open meanwhile offers to reload;
// after two reloads every file the page gets is version 2's, and the
// program's code, WebAssembly and pictures are those of one version.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import crypto from 'node:crypto';
import zlib from 'node:zlib';
import { serveSite, launch, openSite, settled, siteDir, assertScreen } from './lib.mjs';

let browser, work;
before(async () => { browser = await launch(); work = fs.mkdtempSync(path.join(os.tmpdir(), 'pembol-update-')); });
after(async () => { await browser?.close(); fs.rmSync(work, { recursive: true, force: true }); });

// Version 2: every text file marked, the program's files and the page's
// file of modules (gzip-compressed, marked inside) under a new version's
// name, the service worker's list (with each file's digest, as
// scripts/web.sh writes it) and version to match.
function makeVersion2(v1, v2) {
  fs.cpSync(v1, v2, { recursive: true });
  const index = fs.readFileSync(path.join(v2, 'index.html'), 'utf8');
  const old = index.match(/name="pembol-program" content="([^"]+)"/)[1];
  const renamed = 'pembol-2' + old.slice('pembol-'.length + 1);
  for (const ext of ['js', 'wasm', 'pictures']) fs.renameSync(path.join(v2, `${old}.${ext}`), path.join(v2, `${renamed}.${ext}`));
  const oldScripts = index.match(/name="pembol-page" content="([^"]+)"/)[1];
  const scripts = 'page-2' + oldScripts.slice('page-'.length + 1);
  const modules = zlib.gunzipSync(fs.readFileSync(path.join(v2, `${oldScripts}.js`)));
  fs.writeFileSync(path.join(v2, `${scripts}.js`), zlib.gzipSync(Buffer.concat([modules, Buffer.from('\n// version 2\n')])));
  fs.unlinkSync(path.join(v2, `${oldScripts}.js`));
  const rename = (text) => text.replaceAll(old, renamed).replaceAll(oldScripts, scripts);
  for (const name of fs.readdirSync(v2)) {
    const file = path.join(v2, name);
    let text;
    if (name.endsWith('.html')) text = rename(fs.readFileSync(file, 'utf8')).replace('</body>', '<!-- version 2 -->\n</body>');
    else if (name === 'sw.js') text = rename(fs.readFileSync(file, 'utf8')).replace(/const VERSION = '([^']+)'/, "const VERSION = 'version-2'");
    else if (name.endsWith('.js') && !name.startsWith('pembol-') && name !== `${scripts}.js`) text = fs.readFileSync(file, 'utf8') + '\n// version 2\n';
    else if (name.endsWith('.css')) text = fs.readFileSync(file, 'utf8') + '\n/* version 2 */\n';
    if (text !== undefined) fs.writeFileSync(file, text);
  }
  const worker = path.join(v2, 'sw.js');
  const digest = (name) => sha(fs.readFileSync(path.join(v2, name === './' ? 'index.html' : name))).slice(0, 16);
  fs.writeFileSync(worker, fs.readFileSync(worker, 'utf8').replace(/\['([^']+)', '[0-9a-f]+'\]/g, (all, name) => `['${name}', '${digest(name)}']`));
  return { program: renamed, scripts };
}

function setDates(dir, when) {
  for (const name of fs.readdirSync(dir)) fs.utimesSync(path.join(dir, name), when, when);
}

const sha = (bytes) => crypto.createHash('sha256').update(bytes).digest('hex');

test('version 2 deployed with old file dates: after two reloads every file is version 2\'s', { timeout: 90000 }, async () => {
  const v1 = path.join(work, 'v1');
  const v2 = path.join(work, 'v2');
  fs.cpSync(siteDir, v1, { recursive: true });
  const { program: program2, scripts: scripts2 } = makeVersion2(v1, v2);
  setDates(v1, new Date('2024-06-01T12:00:00Z'));
  setDates(v2, new Date('2020-01-01T12:00:00Z'));
  const site = await serveSite(v1, { plain: true });
  try {
    const { page, context, errors } = await openSite(browser, site.url);
    await page.evaluate(async () => { await navigator.serviceWorker.ready; });
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null);

    site.served.dir = v2;
    await page.reload();
    await settled(page);
    // The new version's worker has filled its cache: the open page offers to reload.
    await page.waitForFunction(() => document.body.dataset.update === 'ready');
    assert.match(await page.locator('#status').textContent(), /new version/);
    assert.equal(await page.locator('#status button').textContent(), 'Reload');
    await page.locator('#status button').click();
    await page.waitForLoadState('load');
    await settled(page);

    // The worker is version 2's; every other file is fetched as the page fetches it.
    assert.match(await page.evaluate(() => navigator.serviceWorker.controller.scriptURL), /sw\.js\?v=version-2$/);
    const files = fs.readdirSync(v2).filter((n) => n !== 'sw.js' && fs.statSync(path.join(v2, n)).isFile());
    const got = await page.evaluate(async (names) => {
      const out = {};
      for (const n of names) {
        const bytes = new Uint8Array(await (await fetch(n)).arrayBuffer());
        out[n] = Array.from(new Uint8Array(await crypto.subtle.digest('SHA-256', bytes)), (b) => b.toString(16).padStart(2, '0')).join('');
      }
      return out;
    }, files);
    for (const n of files) assert.equal(got[n], sha(fs.readFileSync(path.join(v2, n))), `${n} is not version 2's`);
    // What the page itself was built from: version 2's document, style and program.
    const used = await page.evaluate(() => ({
      marked: document.documentElement.outerHTML.includes('version 2'),
      program: document.querySelector('meta[name="pembol-program"]').content,
      loaded: performance.getEntriesByType('resource').map((e) => new URL(e.name).pathname).filter((p) => p.startsWith('/pembol-')),
      scripts: performance.getEntriesByType('resource').map((e) => new URL(e.name).pathname).filter((p) => p.startsWith('/page-')),
    }));
    assert.equal(used.marked, true);
    assert.equal(used.program, program2);
    assert.deepEqual([...new Set(used.scripts)], [`/${scripts2}.js`]);
    assert.deepEqual([...new Set(used.loaded)].sort(),
      [`/${program2}.js`, `/${program2}.pictures`, `/${program2}.wasm`]);
    assert.deepEqual(await page.evaluate(() => caches.keys()), ['pembol-version-2']);
    await assertScreen(page, 'start', 'updated-start');
    assert.deepEqual(errors, []);
    await context.close();
  } finally {
    await site.close();
  }
});
