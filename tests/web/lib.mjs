// Shared support of the browser tests: the built site on a loopback HTTP
// server of the test's own, Debian's chromium driven by Playwright, and the
// screen read back from the canvas in the program's colours.
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import { chromium } from 'playwright-core';

export const W = 640;
export const H = 480;

const here = path.dirname(new URL(import.meta.url).pathname);
export const siteDir = process.env.PEMBOL_SITE || path.resolve(here, '../../build-web/site');
export const framesDir = process.env.PEMBOL_FRAMES || path.resolve(here, '../../build-web/frames');
export const outDir = process.env.PEMBOL_WEB_OUT || path.resolve(here, '../../build-web/test-out');

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css',
  '.wasm': 'application/wasm', '.png': 'image/png',
  '.svg': 'image/svg+xml', '.webmanifest': 'application/manifest+json',
};

// Serves the site on 127.0.0.1 at a free port; resolves to { url, close }.
// The folder served and a `refuse(path)` (true: that file answers 404) can be
// changed while it runs. `plain` serves as a plain static server does (as
// Python's http.server): no Cache-Control, a Last-Modified from the file's
// date, and 304 to a request made with If-Modified-Since that date or later.
// `served.sent` lists each answer: its path, when (Date.now()) and the bytes
// of its body.
export function serveSite(dir = siteDir, { plain = false, refuse = null } = {}) {
  if (!fs.existsSync(path.join(dir, 'index.html'))) throw new Error(`no site in ${dir}: build it with scripts/web.sh`);
  const served = { dir, refuse, requests: [], sent: [] };
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://127.0.0.1');
    served.requests.push(url.pathname);
    let file = path.normalize(decodeURIComponent(url.pathname)).replace(/^(\.\.[/\\])+/, '');
    if (file.endsWith('/')) file += 'index.html';
    const full = path.join(served.dir, file);
    if (!full.startsWith(served.dir) || !fs.existsSync(full) || !fs.statSync(full).isFile() ||
        (served.refuse && served.refuse(url.pathname))) {
      served.sent.push({ path: url.pathname, at: Date.now(), bytes: 9 });
      res.writeHead(404);
      res.end('not found');
      return;
    }
    const headers = { 'Content-Type': types[path.extname(full)] || 'application/octet-stream' };
    if (plain) {
      const modified = new Date(Math.floor(fs.statSync(full).mtimeMs / 1000) * 1000);
      headers['Last-Modified'] = modified.toUTCString();
      const since = req.headers['if-modified-since'];
      if (since && !Number.isNaN(Date.parse(since)) && modified.getTime() <= Date.parse(since)) {
        served.sent.push({ path: url.pathname, at: Date.now(), bytes: 0 });
        res.writeHead(304, headers);
        res.end();
        return;
      }
      headers['Content-Length'] = fs.statSync(full).size;
    } else {
      headers['Cache-Control'] = 'no-cache';
    }
    served.sent.push({ path: url.pathname, at: Date.now(), bytes: fs.statSync(full).size });
    res.writeHead(200, headers);
    fs.createReadStream(full).pipe(res);
  });
  return new Promise((resolve, reject) => {
    server.on('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      resolve({ url: `http://127.0.0.1:${port}/`, served,
        close: () => new Promise((r) => { server.closeAllConnections(); server.close(r); }) });
    });
  });
}

export function chromiumPath() {
  for (const dir of (process.env.PATH || '').split(':')) {
    const candidate = path.join(dir, 'chromium');
    if (fs.existsSync(candidate)) return candidate;
  }
  throw new Error('chromium is not on PATH (scripts/deps.sh --web-test installs it)');
}

// The page publishes nothing on window. A test looks inside through the hook
// the page calls, when one is there, with its state (program.js): every
// context of this browser puts one in before the page runs, which sets
// window.pembol for the tests to read.
export const TEST_HOOK = '__pembolTestHook';
function putInTestHook(name) {
  Object.defineProperty(window, name, { value: (state) => { window.pembol = state; } });
}

export async function launch() {
  const browser = await chromium.launch({
    executablePath: chromiumPath(),
    headless: true,
    // Chromium will not start as root without --no-sandbox; a user keeps the sandbox.
    args: [...(process.getuid?.() === 0 ? ['--no-sandbox'] : []), '--disable-gpu', '--disable-dev-shm-usage'],
    timeout: 30000,
  });
  const newContext = browser.newContext.bind(browser);
  browser.newContextWithoutHook = newContext;
  browser.newContext = async (options) => {
    const context = await newContext(options);
    await context.addInitScript(putInTestHook, TEST_HOOK);
    return context;
  };
  return browser;
}

// Opens the site in a fresh context and waits until the program waits for input.
export async function openSite(browser, url, options = {}) {
  const context = options.context || await browser.newContext({
    viewport: options.viewport || { width: 1280, height: 1024 },
    hasTouch: !!options.hasTouch,
    deviceScaleFactor: 1,
  });
  const page = await context.newPage();
  page.setDefaultTimeout(15000);
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  const t0 = Date.now();
  await page.goto(url);
  await settled(page);
  return { context, page, errors, loadMs: Date.now() - t0 };
}

// Waits until the program has taken every queued event and waits for more,
// with every picture of the site in its folder (they follow the first frame).
export async function settled(page) {
  await page.waitForFunction(() => window.pembol && window.pembol.running && window.pembol.waiting &&
    window.pembol.queue.length === 0 && window.pembol.page.folderWhole && window.pembol.page.folderWhole());
}

// The canvas pixels as RGB bytes.
export async function screenRgb(page) {
  const b64 = await page.evaluate(() => {
    const c = document.getElementById('screen');
    const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    const rgb = new Uint8Array(c.width * c.height * 3);
    for (let i = 0, j = 0; i < d.length; i += 4) { rgb[j++] = d[i]; rgb[j++] = d[i + 1]; rgb[j++] = d[i + 2]; }
    let s = '';
    for (let i = 0; i < rgb.length; i += 0x8000) s += String.fromCharCode.apply(null, rgb.subarray(i, i + 0x8000));
    return btoa(s);
  });
  return Buffer.from(b64, 'base64');
}

// A frame written by the headless run (binary PPM, 640 x 480).
export function readPpm(file) {
  const data = fs.readFileSync(file);
  const header = `P6\n${W} ${H}\n255\n`;
  if (data.subarray(0, header.length).toString('latin1') !== header) throw new Error(`${file}: not a 640 x 480 PPM`);
  return data.subarray(header.length);
}

export function writePpm(file, rgb) {
  fs.mkdirSync(path.dirname(file), { recursive: true });
  fs.writeFileSync(file, Buffer.concat([Buffer.from(`P6\n${W} ${H}\n255\n`, 'latin1'), rgb]));
}

export function expectedFrame(name) { return readPpm(path.join(framesDir, `${name}.ppm`)); }

// Compares the canvas with the headless frame of the same name, pixel for
// pixel; on a difference the canvas is written beside the test output.
export async function assertScreen(page, name, label = name) {
  const expected = expectedFrame(name);
  const actual = await screenRgb(page);
  let wrong = 0;
  let first = -1;
  for (let i = 0; i < W * H; i++) {
    if (actual[3 * i] !== expected[3 * i] || actual[3 * i + 1] !== expected[3 * i + 1] || actual[3 * i + 2] !== expected[3 * i + 2]) {
      if (wrong++ === 0) first = i;
    }
  }
  if (wrong > 0) {
    const file = path.join(outDir, `${label}-actual.ppm`);
    writePpm(file, actual);
    throw new Error(`${label}: ${wrong} pixels differ from the headless frame "${name}", first at (${first % W}, ${Math.floor(first / W)}); the canvas is in ${file}`);
  }
}

// Page coordinates of the middle of screen pixel (x, y).
export async function where(page, x, y) {
  const r = await page.locator('#screen').boundingBox();
  return { x: r.x + (x + 0.5) * r.width / W, y: r.y + (y + 0.5) * r.height / H };
}

// A click at screen pixel (x, y); then, unless the click ends the program,
// waits until the program has taken it and waits again.
export async function click(page, x, y, { ends = false } = {}) {
  const p = await where(page, x, y);
  await page.mouse.move(p.x, p.y);
  await page.mouse.down();
  await page.mouse.up();
  if (!ends) await settled(page);
}

export async function tap(page, x, y) {
  const p = await where(page, x, y);
  await page.touchscreen.tap(p.x, p.y);
  await settled(page);
}

// Drops a file named `name` with these bytes on the page, as a drag from the desktop does.
export async function drop(page, name, bytes) {
  await page.evaluate(([n, b64]) => {
    const bytes = Uint8Array.from(atob(b64), (c) => c.charCodeAt(0));
    const data = new DataTransfer();
    data.items.add(new File([bytes], n));
    document.getElementById('screen').dispatchEvent(new DragEvent('drop', { dataTransfer: data, bubbles: true, cancelable: true }));
  }, [name, Buffer.from(bytes).toString('base64')]);
}

// The message line once it says something other than `before`.
export async function statusAfter(page, before) {
  await page.waitForFunction((b) => document.getElementById('status').textContent !== b, before);
  return page.locator('#status').textContent();
}

// Brings a control of the bar into view: where the bar has folded its
// further controls behind "More", that panel is opened first.
export async function reveal(page, selector) {
  if (!(await page.locator(selector).isVisible()) && (await page.locator('#more-open').isVisible())) {
    await page.click('#more-open');
    await page.locator(selector).waitFor({ state: 'visible' });
  }
}

// Forgets every kept colouring as a grown-up does: "My colourings", "Forget
// all colourings…", the sum's answer typed in; resolves to the message said.
export async function forgetColourings(page) {
  await reveal(page, '#colourings');
  await page.locator('#colourings').click();
  await page.locator('#gallery-forget').click();
  const question = await page.locator('#gallery-grown-up').textContent();
  const [, a, b] = question.match(/(\d+) \+ (\d+)/);
  await page.locator('#gallery-answer').fill(String(Number(a) + Number(b)));
  const before = await page.locator('#status').textContent();
  await page.locator('#gallery-forget-yes').click();
  const said = await statusAfter(page, before);
  await page.locator('#gallery-close').click();
  return said;
}
