// "Make a page": a JPEG that a phone stored turned, with EXIF orientation 6,
// comes out as the same page as the upright drawing; the regions are shown
// each in a colour of their own with the check's words; a page made from a
// PNG, and one from the turned JPEG, is added, chosen in the chooser and
// coloured there, a fill taking exactly its region; the first screen loads
// none of it, and what makes no page (no image, a blank one, a site that
// lost the page-maker) says why; and a phone's 12-megapixel photo, with a
// shadow across the sheet, gives the very page `pembol-sdf encode --photo`
// makes of the same file.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { execFileSync } from 'node:child_process';
import { serveSite, launch, openSite, click, settled, screenRgb, siteDir, reveal, W } from './lib.mjs';
import { AREAS, drawingPng, turnedJpeg, photo12mp } from './images.mjs';

let site, browser;
before(async () => { site = await serveSite(); browser = await launch(); });
after(async () => { await browser?.close(); await site?.close(); });

const PW = 320, PH = 200, BLACK = 0;

async function openMaker(page) {
  await reveal(page, '#make');
  await page.click('#make');
  await page.waitForSelector('#makepage:not([hidden]) #make-start:not([hidden])');
}

// Chooses the image in the sheet as `kind` and waits for the page; resolves
// to what the page made (window.pembol.made).
async function make(page, name, mimeType, buffer, kind = 'auto') {
  await page.selectOption('#make-kind', kind);
  await page.evaluate(() => { window.pembol.made = null; });
  await page.setInputFiles('#make-file', { name, mimeType, buffer });
  await page.waitForSelector('#make-result:not([hidden]), #make-failed:not([hidden])');
  const failed = await page.locator('#make-failed').textContent();
  assert.equal(failed, '', `${name}: ${failed}`);
  const made = await page.evaluate(() => {
    const m = window.pembol.made;
    return { report: m.report, photo: m.photo, page: Array.from(m.page) };
  });
  return made;
}

// Where the drawing's point (x, y) lies on the page: fitting scales the
// drawing by one factor to the page less its margin, centred, so the
// drawing's own frame of ink (the box round the house, roof and ball, which
// spans known drawing pixels) tells where.
function pageAt(pixels, x, y) {
  let x0 = PW, x1 = -1, y0 = PH, y1 = -1;
  for (let py = 0; py < PH; py++) {
    for (let px = 0; px < PW; px++) {
      if (pixels[py * PW + px] !== BLACK) continue;
      x0 = Math.min(x0, px); x1 = Math.max(x1, px); y0 = Math.min(y0, py); y1 = Math.max(y1, py);
    }
  }
  // The ink's box in the drawing: from the roof's eaves (40) to the ball's
  // right (540), from the apex (40) to the floor (350), and half the
  // lines' 5 pixels beyond.
  const sx = (x1 - x0) / (542 - 38), sy = (y1 - y0) / (352 - 37);
  return { x: Math.round(x0 + (x - 38) * sx), y: Math.round(y0 + (y - 37) * sy) };
}

// How alike two pages' ink is: the black pixels both have, over those either has.
function inkOverlap(a, b) {
  let both = 0, either = 0;
  for (let i = 0; i < a.length; i++) {
    const ia = a[i] === BLACK, ib = b[i] === BLACK;
    if (ia && ib) both++;
    if (ia || ib) either++;
  }
  return either === 0 ? 0 : both / either;
}

// The colours of the drawn regions: all that occur, and those at the page's
// pixels `points`.
async function showColours(page, points) {
  return page.evaluate((pts) => {
    const c = document.getElementById('make-show');
    const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    const colour = (i) => (d[i] << 16) | (d[i + 1] << 8) | d[i + 2];
    const all = new Set();
    for (let i = 0; i < d.length; i += 4) all.add(colour(i));
    return { width: c.width, all: Array.from(all), at: pts.map((p) => colour(4 * ((2 * p.y + 1) * c.width + 2 * p.x + 1))) };
  }, points);
}

test('a JPEG with EXIF orientation 6 comes out upright, its regions shown in colours of their own', { timeout: 90000 }, async () => {
  const { page, errors, context } = await openSite(browser, site.url);
  const png = await drawingPng(page);
  const turned = await turnedJpeg(page, 6);
  const unturned = await turnedJpeg(page, 0);
  await openMaker(page);

  // The upright drawing as a photo, to compare with the photo the phone turned.
  const upright = await make(page, 'upright.png', 'image/png', png, 'photo');
  assert.deepEqual(upright.report.faults, []);
  assert.equal(upright.photo, true);
  // Told otherwise on the result, the page is made again, as a drawing.
  await page.evaluate(() => { window.pembol.made = null; });
  await page.selectOption('#make-kind', 'drawing');
  await page.waitForFunction(() => window.pembol.made !== null && !document.getElementById('make-result').hidden);
  assert.equal(await page.evaluate(() => window.pembol.made.photo), false);
  await page.click('#make-again');
  const fromPhone = await make(page, 'IMG_20261225_101500.jpg', 'image/jpeg', turned);
  assert.equal(fromPhone.photo, true, 'a JPEG is taken as a photo');
  assert.ok(inkOverlap(upright.page, fromPhone.page) > 0.9,
    `the turned JPEG's page matches the upright drawing's: ${inkOverlap(upright.page, fromPhone.page)}`);
  // The same pixels without their orientation make another page: the
  // comparison tells them apart.
  await page.click('#make-again');
  const sideways = await make(page, 'sideways.jpg', 'image/jpeg', unturned);
  assert.ok(inkOverlap(upright.page, sideways.page) < 0.5, `a page lying on its side differs: ${inkOverlap(upright.page, sideways.page)}`);

  await page.click('#make-again');
  const made = await make(page, 'IMG_20261225_101500.jpg', 'image/jpeg', turned);
  // The check's words: four regions (background, roof, house, ball), no fault.
  assert.deepEqual(made.report.faults, []);
  assert.equal(made.report.regions, 4);
  assert.match(await page.locator('#make-words').textContent(), /^ok \(colouring page, 4 regions, the smallest \d+ pixels\)$/);
  assert.match(await page.locator('#make-notes').textContent(), /warning: only 4 regions/);
  assert.equal(await page.inputValue('#make-name'), 'drawing', "a camera's file name gives way to a plain one");
  // Each region in a colour of its own, black lines, nothing else: four
  // colours at the four areas' middles, each a region's.
  const show = await showColours(page, Object.values(AREAS).map((a) => pageAt(made.page, a.x, a.y)));
  assert.equal(show.width, 2 * PW);
  assert.equal(new Set(show.at).size, 4, 'four areas, four colours');
  assert.ok(!show.at.includes(0), 'no area is black');
  assert.deepEqual(show.all.sort(), show.at.concat([0]).sort(), 'the regions\' colours and black, nothing more');
  assert.deepEqual(errors, []);
  await context.close();
});

// Each kind of image, made into a page that is added under a name heading
// the chooser's list, chosen there and coloured.
const ADDED = [
  { what: 'a PNG (a drawing)', file: 'house.png', type: 'image/png', photo: false, name: 'house', give: 'A house', saved: 'a-house.sdf' },
  { what: 'a turned JPEG (a photo)', file: 'IMG_0042.jpg', type: 'image/jpeg', photo: true, name: 'drawing', give: 'A photo', saved: 'a-photo.sdf' },
];
for (const c of ADDED) {
  test(`a page made from ${c.what} is added, chosen in the chooser and coloured`, { timeout: 90000 }, async () => {
    const { page, errors, context } = await openSite(browser, site.url);
    const image = c.photo ? await turnedJpeg(page, 6) : await drawingPng(page);
    await openMaker(page);
    const made = await make(page, c.file, c.type, image);
    assert.equal(made.photo, c.photo);
    assert.deepEqual(made.report.faults, []);
    assert.equal(made.report.regions, 4);
    assert.equal(await page.inputValue('#make-name'), c.name);
    await page.fill('#make-name', c.give);
    await page.click('#make-add');
    await page.waitForSelector('#makepage', { state: 'hidden' });
    assert.equal(await page.locator('#status').textContent(), `${c.saved}: added`);
    const folder = await page.evaluate(() => window.pembol.folder());
    assert.ok(folder[c.saved] > 0);
    await settled(page);

    await click(page, 530, 440);  // RESIM SEC
    await click(page, 60, 248);   // the first name: the page just added
    await click(page, 340, 425);  // back to colouring, the chosen page on the screen
    // The page on the screen, each of its pixels a 2 x 2 block.
    const before = await screenRgb(page);
    const screenBlack = (x, y) => { const i = 3 * ((2 * y) * W + 2 * x); return before[i] + before[i + 1] + before[i + 2] === 0; };
    let differ = 0;
    for (let y = 2; y < PH - 2; y++) for (let x = 2; x < PW - 2; x++) if (screenBlack(x, y) !== (made.page[y * PW + x] === BLACK)) differ++;
    assert.equal(differ, 0, 'the screen shows the page made');

    // A fill at the house's middle colours its region and nothing else.
    const house = pageAt(made.page, AREAS.house.x, AREAS.house.y);
    const region = new Set([house.y * PW + house.x]);
    const todo = [house.y * PW + house.x];
    while (todo.length > 0) {
      const p = todo.pop();
      const x = p % PW, y = Math.floor(p / PW);
      for (const [nx, ny] of [[x - 1, y], [x + 1, y], [x, y - 1], [x, y + 1]]) {
        const q = ny * PW + nx;
        if (nx < 0 || ny < 0 || nx >= PW || ny >= PH || region.has(q) || made.page[q] === BLACK) continue;
        region.add(q);
        todo.push(q);
      }
    }
    assert.ok(region.size > 1000 && region.size < PW * PH / 4, `the house is one closed region (${region.size} pixels)`);
    await click(page, 127, 445);  // a colour
    await click(page, 2 * house.x, 2 * house.y);
    const after = await screenRgb(page);
    const pixel = (rgb, x, y) => { const i = 3 * ((2 * y) * W + 2 * x); return [rgb[i], rgb[i + 1], rgb[i + 2]]; };
    const filled = pixel(after, house.x, house.y);
    assert.notDeepEqual(filled, pixel(before, house.x, house.y), 'the fill changed the house');
    let wrong = 0;
    for (let y = 2; y < PH - 2; y++) {
      for (let x = 2; x < PW - 2; x++) {
        const want = region.has(y * PW + x) ? filled : pixel(before, x, y);
        const got = pixel(after, x, y);
        if (got[0] !== want[0] || got[1] !== want[1] || got[2] !== want[2]) wrong++;
      }
    }
    assert.equal(wrong, 0, 'the fill took the house\'s region, and only it');
    assert.deepEqual(errors, []);
    await context.close();
  });
}

// On every screen: the sheet opens from the folded "More" panel, which
// closes so as to cover none of it; on a small screen the sheet is the
// whole page, the page made is in view whole beside or above its words and
// Close is in view; its fields take a finger; a long file name is cut after
// a word.
test('the sheet fits every screen, with the made page in view, and its fields take a finger', { timeout: 120000 }, async () => {
  const screens = [
    { viewport: { width: 568, height: 320 }, whole: true },
    { viewport: { width: 640, height: 290 }, whole: true },
    { viewport: { width: 360, height: 800 }, whole: true },
    { viewport: { width: 1180, height: 820 }, whole: false },
  ];
  for (const s of screens) {
    const label = `${s.viewport.width} x ${s.viewport.height}`;
    const context = await browser.newContext({ viewport: s.viewport, hasTouch: true, isMobile: true, deviceScaleFactor: 2 });
    const { page, errors } = await openSite(browser, site.url, { context });
    const png = await drawingPng(page);
    const folded = await page.locator('#more-open').isVisible();
    await openMaker(page);
    if (folded) assert.equal(await page.locator('#make').isVisible(), false, `${label}: "More" stays open over the sheet`);
    // What a finger presses there is the control itself, nothing over it.
    const onTop = (selector) => page.evaluate((sel) => {
      const el = document.querySelector(sel);
      const r = el.getBoundingClientRect();
      const hit = document.elementFromPoint(r.x + r.width / 2, r.y + r.height / 2);
      return hit === el || el.contains(hit);
    }, selector);
    for (const sel of ['#make-camera', '#make-choose', '#make-kind', '#make-close']) assert.ok(await onTop(sel), `${label}: ${sel} is covered`);
    await page.setInputFiles('#make-file', { name: 'fish-photo.png', mimeType: 'image/png', buffer: png });
    await page.waitForSelector('#make-result:not([hidden])');
    const l = await page.evaluate(() => {
      const box = (sel) => document.querySelector(sel).getBoundingClientRect().toJSON();
      return { view: { width: document.documentElement.clientWidth, height: document.documentElement.clientHeight },
        sheet: box('#makepage'), show: box('#make-show'), close: box('#make-close'), kind: box('#make-kind'), name: box('#make-name') };
    });
    const within = (r) => r.x >= -0.5 && r.y >= -0.5 && r.x + r.width <= l.view.width + 0.5 && r.y + r.height <= l.view.height + 0.5;
    if (s.whole) assert.deepEqual([l.sheet.x, l.sheet.y, l.sheet.width, l.sheet.height], [0, 0, l.view.width, l.view.height], `${label}: the sheet`);
    assert.ok(within(l.sheet), `${label}: the sheet runs off the page`);
    assert.ok(within(l.show) && l.show.width >= 0.4 * Math.min(l.view.width, l.view.height * 1.6), `${label}: the page made: ${JSON.stringify(l.show)}`);
    assert.ok(await onTop('#make-show'), `${label}: the page made is covered`);
    assert.ok(within(l.close) && await onTop('#make-close'), `${label}: Close is out of view`);
    for (const f of ['kind', 'name']) assert.ok(l[f].height >= 44, `${label}: the ${f} field is ${l[f].height} high`);
    assert.equal(await page.inputValue('#make-name'), 'fish', `${label}: the name`);
    assert.deepEqual(errors, []);
    await context.close();
  }
});

test('the first screen loads nothing of it; what makes no page says why', { timeout: 90000 }, async () => {
  const context = await browser.newContext({ viewport: { width: 1280, height: 1024 }, deviceScaleFactor: 1 });
  const fetched = [];
  context.on('request', (r) => fetched.push(new URL(r.url()).pathname));
  const { page, errors } = await openSite(browser, site.url, { context });
  const ofMaker = () => fetched.filter((p) => /makepage|pagemaker/.test(p));
  assert.deepEqual(ofMaker(), [], 'the first screen fetched none of the page-maker');
  // The sheet comes with the page's modules; the page-maker itself (its
  // worker and its WebAssembly) when a page is made.
  await openMaker(page);

  // Not an image: said at the start, nothing made.
  await page.setInputFiles('#make-file', { name: 'notes.jpg', mimeType: 'image/jpeg', buffer: Buffer.from('not a photo') });
  await page.waitForSelector('#make-failed:not([hidden])');
  assert.equal(await page.locator('#make-failed').textContent(),
    'The page could not be made: notes.jpg is not an image this browser can read.');
  assert.equal(await page.locator('#make-start').isVisible(), true);

  // A blank sheet: the check's fault, and Add says it adds a page that fails.
  const blank = await page.evaluate(async () => {
    const c = document.createElement('canvas');
    c.width = 400;
    c.height = 300;
    const g = c.getContext('2d');
    g.fillStyle = '#fff';
    g.fillRect(0, 0, 400, 300);
    const blob = await new Promise((resolve) => c.toBlob(resolve, 'image/png'));
    return Array.from(new Uint8Array(await blob.arrayBuffer()));
  });
  await page.setInputFiles('#make-file', { name: 'blank.png', mimeType: 'image/png', buffer: Buffer.from(blank) });
  await page.waitForSelector('#make-result:not([hidden])');
  assert.match(await page.locator('#make-words').textContent(), /^Not a good page yet: .*no drawing found/);
  assert.equal(await page.locator('#make-add').textContent(), 'Add anyway');
  for (const file of [/\/makepage-worker\.js$/, /\/pagemaker-\w+\.js$/, /\/pagemaker-\w+\.wasm$/]) {
    assert.ok(ofMaker().some((p) => file.test(p)), `the page-maker was made without ${file}`);
  }
  assert.equal(await page.locator('#make-failed').isVisible(), false);
  // Try again goes back to the start; Escape closes the sheet.
  await page.click('#make-again');
  assert.equal(await page.locator('#make-start').isVisible(), true);
  await page.keyboard.press('Escape');
  await page.waitForSelector('#makepage', { state: 'hidden' });
  assert.deepEqual(errors, []);
  await context.close();
});

test('a site that cannot give the page-maker says so, and the page goes on', { timeout: 60000 }, async () => {
  // The site without the page-maker's WebAssembly, as a server that lost it.
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'pembol-site-'));
  fs.cpSync(siteDir, dir, { recursive: true });
  for (const f of fs.readdirSync(dir)) if (/^pagemaker-.*\.wasm$/.test(f)) fs.unlinkSync(path.join(dir, f));
  const broken = await serveSite(dir);
  try {
    const { page, errors, context } = await openSite(browser, broken.url);
    const png = await drawingPng(page);
    await openMaker(page);
    await page.setInputFiles('#make-file', { name: 'house.png', mimeType: 'image/png', buffer: png });
    await page.waitForSelector('#make-failed:not([hidden])');
    assert.match(await page.locator('#make-failed').textContent(),
      /^The page could not be made: the page-maker could not be fetched: the site answered 404\.$/);
    assert.equal(await page.locator('#make-start').isVisible(), true);
    // The colouring book itself goes on.
    await page.click('#make-close');
    await page.waitForSelector('#makepage', { state: 'hidden' });
    await click(page, 127, 445);
    assert.deepEqual(errors, []);
    await context.close();
  } finally {
    await broken.close();
    fs.rmSync(dir, { recursive: true, force: true });
  }
});

// The colour indexes of a PNG as `pembol-sdf decode` writes it: 4-bit
// palette indexes, one filter byte a row.
function pngIndexes(png) {
  let at = 8, width = 0, height = 0;
  const data = [];
  while (at < png.length) {
    const length = png.readUInt32BE(at), type = png.toString('latin1', at + 4, at + 8);
    const body = png.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      assert.equal(body[8], 4, 'four bits a pixel');
      assert.equal(body[9], 3, 'palette indexes');
    }
    if (type === 'IDAT') data.push(body);
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = Math.ceil(width / 2);
  const out = new Uint8Array(width * height);
  let prev = new Uint8Array(stride);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = Uint8Array.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let x = 0; x < stride; x++) {
      const a = x > 0 ? line[x - 1] : 0, b = prev[x], c = x > 0 ? prev[x - 1] : 0;
      const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      const predicted = [0, a, b, (a + b) >> 1, pa <= pb && pa <= pc ? a : pb <= pc ? b : c][filter];
      line[x] = (line[x] + predicted) & 255;
    }
    for (let x = 0; x < width; x++) out[y * width + x] = x % 2 === 0 ? line[x >> 1] >> 4 : line[x >> 1] & 15;
    prev = line;
  }
  return { width, height, pixels: out };
}

test('a phone photo with a shadow across the sheet gives the page the tool makes of it', { timeout: 120000 }, async (t) => {
  const tool = process.env.PEMBOL_SDF;
  if (!tool) { t.skip('PEMBOL_SDF (the built pembol-sdf) is not given'); return; }
  const { page, errors, context } = await openSite(browser, site.url);
  page.setDefaultTimeout(60000);
  const photo = await photo12mp(page);
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'pembol-photo-'));
  try {
    fs.writeFileSync(path.join(dir, 'IMG_0001.jpg'), photo);
    const said = execFileSync(tool, ['encode', '--photo', path.join(dir, 'IMG_0001.jpg'), path.join(dir, 'page.sdf')],
      { encoding: 'utf8', stdio: ['ignore', 'pipe', 'pipe'] });
    assert.equal(said, '');
    execFileSync(tool, ['decode', path.join(dir, 'page.sdf'), path.join(dir, 'page.png')]);
    const made = pngIndexes(fs.readFileSync(path.join(dir, 'page.png')));
    assert.equal(made.width, PW);
    await openMaker(page);
    const browserMade = await make(page, 'IMG_0001.jpg', 'image/jpeg', photo);
    assert.equal(browserMade.photo, true);
    assert.deepEqual(browserMade.report.noticed, [], 'nothing doubtful about the photo');
    assert.deepEqual(browserMade.report.faults, []);
    assert.equal(browserMade.report.regions, 4);
    let differ = 0;
    for (let i = 0; i < PW * PH; i++) if (made.pixels[i] !== browserMade.page[i]) differ++;
    assert.equal(differ, 0, 'the browser\'s page is the tool\'s, pixel for pixel');
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
  assert.deepEqual(errors, []);
  await context.close();
});
