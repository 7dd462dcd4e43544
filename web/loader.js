// Loading the program's three files (its code, its WebAssembly and its
// pictures), with the loading state on the screen from the first paint:
// progress as the bytes come, and when a file cannot be fetched, what went
// wrong in words and a button to try again.
//
// The three files carry one version in their names (pembol-HASH.js, .wasm
// and .data, from scripts/web.sh, named in index.html), so the code and the
// WebAssembly of two versions are never paired. scripts/web.sh stores them
// gzip-compressed; the page inflates them with the browser's
// DecompressionStream (unpack.js, shared with the page-maker's worker).
'use strict';

import { fetchUnpacked } from './unpack.js';

const panel = document.getElementById('loading');
const text = document.getElementById('loading-text');
const bar = document.getElementById('loading-progress');
const retry = document.getElementById('loading-retry');

function program() {
  const meta = document.querySelector('meta[name="pembol-program"]');
  return { base: meta.content, bytes: Number(meta.dataset.bytes) || 0 };
}

function show(words, bad) {
  text.textContent = words;
  panel.classList.toggle('bad', !!bad);
}

let got = {};

async function load(settings) {
  const { base, bytes } = program();
  const names = { js: base + '.js', wasm: base + '.wasm', data: base + '.data' };
  const have = {};
  for (const k in got) have[k] = got[k].length;
  let received = 0;
  const total = bytes > 0 ? bytes : 1;
  function progress(n) {
    received += n;
    const share = Math.min(1, received / total);
    bar.value = share;
    show('Loading the colouring book\u2026 ' + Math.round(share * 100) + ' %');
  }
  for (const k in have) progress(have[k]);
  show('Loading the colouring book\u2026 ' + Math.round(Math.min(1, received / total) * 100) + ' %');
  const wanted = Object.keys(names).filter(function (k) { return !got[k]; });
  const results = await Promise.allSettled(wanted.map(async function (k) {
    got[k] = await fetchUnpacked(names[k], progress);
  }));
  const failed = results.filter(function (r) { return r.status === 'rejected'; });
  if (failed.length > 0) throw failed[0].reason;

  show('Starting the colouring book\u2026');
  bar.value = 1;
  settings.wasmBinary = got.wasm.buffer;
  const data = got.data.buffer;
  settings.getPreloadedPackage = function () { return data; };
  const started = settings.onRuntimeInitialized;
  settings.onRuntimeInitialized = function () {
    panel.hidden = true;
    document.body.classList.remove('loading');
    started();
  };
  // The program's code is emscripten's script for one module named Module:
  // run with `settings` as that Module, in a scope of its own (no globals).
  const code = new TextDecoder().decode(got.js);
  got = {};
  new Function('Module', code)(settings);
}

export function loadProgram(settings) {
  document.body.classList.add('loading');
  panel.hidden = false;
  retry.hidden = true;
  bar.value = 0;
  load(settings).catch(function (err) {
    show('The colouring book could not be loaded: ' + err.message + '.', true);
    retry.hidden = false;
    retry.onclick = function () {
      retry.blur();
      loadProgram(settings);
    };
  });
}
