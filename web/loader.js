// Loading the program's files (its code, and its WebAssembly with the first
// screen's picture inside), with the loading state on the screen from the first
// paint: progress as the bytes come, and when a file cannot be fetched, what
// went wrong in words and a button to try again. The site's other pictures
// follow once the first frame is on the screen, into the program's folder;
// the program waits for them only when it looks into the folder (the
// chooser) before they are all in.
//
// index.html runs this module first, on its own, so that the files are
// asked for and the progress moves from the first paint. The page's other
// modules come as one file (page-HASH.js, see scripts/web.sh), fetched with
// the program's files and run from here; page.js, its first module, hands
// back the program's settings (loadProgram).
//
// The files carry one version in their names (pembol-HASH.js, .wasm and
// .pictures, and page-HASH.js, from scripts/web.sh, named in index.html),
// so the code and the WebAssembly of two versions are never paired.
// scripts/web.sh stores them gzip-compressed; the page inflates them with
// the browser's DecompressionStream (unpack.js, shared with the
// page-maker's worker).
'use strict';

import { fetchUnpacked } from './unpack.js';
import { t, format } from './words.js';

const FOLDER = '/pembol';

const panel = document.getElementById('loading');
const text = document.getElementById('loading-text');
const bar = document.getElementById('loading-progress');
const retry = document.getElementById('loading-retry');

const meta = document.querySelector('meta[name="pembol-program"]');
const base = meta.content;
const pageMeta = document.querySelector('meta[name="pembol-page"]');
const total = (Number(meta.dataset.bytes) || 0) + (Number(pageMeta.dataset.bytes) || 0) || 1;
// The pictures that come after the first frame, in their file's order: [name, bytes].
const later = (meta.dataset.pictures || '').split(' ').filter(Boolean).map(function (entry) {
  const colon = entry.lastIndexOf(':');
  return [entry.slice(0, colon), Number(entry.slice(colon + 1))];
});

function show(words, bad) {
  text.textContent = words;
  panel.classList.toggle('bad', !!bad);
}

// ---- the first screen's files --------------------------------------------------

const NAMES = { page: pageMeta.content + '.js', js: base + '.js', wasm: base + '.wasm' };
const coming = {};    // page, js, wasm -> the promise of its bytes
const arrived = {};   // page, js, wasm -> the bytes received so far

// A failure stays on the screen, whatever else still comes, until the user
// tries again.
let failed = false;

function showProgress() {
  let received = 0;
  for (const k in arrived) received += arrived[k];
  const share = Math.min(1, received / total);
  bar.value = share;
  if (!failed) show(format(t('Loading the colouring book\u2026 %d %%'), Math.round(share * 100)));
}

function fail(err, again) {
  failed = true;
  show(format(t('The colouring book could not be loaded: %s.'), err.message), true);
  retry.hidden = false;
  retry.onclick = function () {
    retry.blur();
    retry.hidden = true;
    failed = false;
    again();
  };
}

// Asks for each file not yet in hand (a failed one again).
function fetchProgram() {
  for (const k in NAMES) {
    if (coming[k]) continue;
    arrived[k] = 0;
    coming[k] = fetchUnpacked(NAMES[k], function (n) { arrived[k] += n; showProgress(); });
    coming[k].catch(function () { delete coming[k]; arrived[k] = 0; });
  }
  showProgress();
}
fetchProgram();

// The page's modules, once their file is in: a module made from bytes (a
// Blob's URL) has no folder of its own, so its imports of the first-run
// modules (./loader.js, ./words.js, ./unpack.js, files of their own) are
// made the site's addresses first. The page then shares the one instance of
// each with this module: one loader, one language.
async function runPage() {
  const bytes = await coming.page;
  const text = new TextDecoder().decode(bytes).replace(/(\bfrom\s*|\bimport\s*\(?\s*)(["'])(\.\/[\w.-]+\.js)\2/g,
    function (all, keyword, quote, name) { return keyword + JSON.stringify(new URL(name, import.meta.url).href); });
  const url = URL.createObjectURL(new Blob([text], { type: 'text/javascript' }));
  try {
    await import(url);
  } finally {
    URL.revokeObjectURL(url);
  }
}

function startPage() {
  runPage().catch(function (err) {
    fail(err, function () {
      fetchProgram();
      startPage();
    });
  });
}
startPage();

async function load(settings) {
  fetchProgram();
  const results = await Promise.allSettled(['js', 'wasm'].map(function (k) { return coming[k]; }));
  const failure = results.find(function (r) { return r.status === 'rejected'; });
  if (failure) throw failure.reason;
  const [js, wasm] = results.map(function (r) { return r.value; });

  show(t('Starting the colouring book\u2026'));
  bar.value = 1;
  settings.wasmBinary = wasm.buffer;
  settings.pembolPage.folderWhole = folderWhole;
  settings.pembolPage.folderWait = folderWait;
  const started = settings.onRuntimeInitialized;
  settings.onRuntimeInitialized = function () {
    panel.hidden = true;
    document.body.classList.remove('loading');
    started();
  };
  // Once the first frame is on the screen: the other pictures.
  const present = settings.pembolPage.present;
  settings.pembolPage.present = function (pixels) {
    present(pixels);
    if (given === null) setTimeout(function () { fetchPictures(settings); }, 0);
    given = settings;
  };
  // The program's code is emscripten's script for one module named Module:
  // run with `settings` as that Module, in a scope of its own (no globals).
  new Function('Module', new TextDecoder().decode(js))(settings);
}

export function loadProgram(settings) {
  document.body.classList.add('loading');
  panel.hidden = false;
  retry.hidden = true;
  load(settings).catch(function (err) {
    fail(err, function () { loadProgram(settings); });
  });
}

// ---- the other pictures -----------------------------------------------------------

let whole = later.length === 0;  // every picture is in the folder
let fetching = null;             // the pictures on their way
let given = null;                // the program's settings, once it runs
const waiting = [];

function folderWhole() { return whole; }

// Calls `wake` once the pictures are in, or have failed to come this time
// (the program then sees those that are there; its next look tries again).
function folderWait(wake) {
  waiting.push(wake);
  if (fetching === null && given !== null) fetchPictures(given);
}

function fetchPictures(settings) {
  given = settings;
  if (whole || fetching !== null) return;
  fetching = putPictures(settings).then(function () {
    whole = true;
  }, function (err) {
    settings.pembolPage.notice(format(t('The other pictures could not be loaded: %s. ' +
      'The chooser shows those that are here.'), err.message));
  }).then(function () {
    fetching = null;
    for (const wake of waiting.splice(0)) wake();
  });
}

// Each picture into the folder; one of a name already there (which nothing
// should have taken) is left as it is.
async function putPictures(settings) {
  const name = base + '.pictures';
  const bytes = await fetchUnpacked(name, function () {});
  const size = later.reduce(function (sum, p) { return sum + p[1]; }, 0);
  if (bytes.length !== size) throw new Error(name + ' arrived damaged');
  const FS = settings.FS;
  let at = 0;
  for (const [picture, length] of later) {
    const path = FOLDER + '/' + picture;
    if (!FS.analyzePath(path).exists) FS.writeFile(path, bytes.subarray(at, at + length));
    at += length;
  }
}

// The names of the pictures still to come: taken already, for the names a
// user's picture may get.
export function picturesToCome() {
  return whole ? [] : later.map(function (p) { return p[0]; });
}
