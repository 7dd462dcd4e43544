// Loading the program's three files (its code, its WebAssembly and its
// pictures), with the loading state on the screen from the first paint:
// progress as the bytes come, and when a file cannot be fetched, what went
// wrong in words and a button to try again.
//
// The three files carry one version in their names (pembol-HASH.js, .wasm
// and .data, from scripts/web.sh, named in index.html), so the code and the
// WebAssembly of two versions are never paired. scripts/web.sh stores them
// gzip-compressed; the page inflates them with the browser's
// DecompressionStream.
'use strict';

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

// Fetches a file whole, reporting each block's length to progress(n).
async function fetchFile(url, progress) {
  let response;
  try {
    // The HTTP cache may hold a file of an earlier version: a program file's
    // name is its version, so a kept copy is the right one, but a failed
    // answer must not be.
    response = await fetch(url);
  } catch (err) {
    throw new Error(url + ' could not be fetched: there is no connection to the site');
  }
  if (!response.ok) throw new Error(url + ' could not be fetched: the site answered ' + response.status + ' ' + response.statusText);
  if (!response.body || !response.body.getReader) {
    const whole = new Uint8Array(await response.arrayBuffer());
    progress(whole.length);
    return whole;
  }
  const reader = response.body.getReader();
  const blocks = [];
  let length = 0;
  for (;;) {
    let part;
    try {
      part = await reader.read();
    } catch (err) {
      throw new Error(url + ' could not be fetched: the connection broke off');
    }
    if (part.done) break;
    blocks.push(part.value);
    length += part.value.length;
    progress(part.value.length);
  }
  const whole = new Uint8Array(length);
  let at = 0;
  for (const b of blocks) { whole.set(b, at); at += b.length; }
  return whole;
}

// The file's bytes, inflated when they are gzip's (a server may also have
// inflated them already on the way).
async function inflate(bytes, url) {
  if (bytes.length < 2 || bytes[0] !== 0x1f || bytes[1] !== 0x8b) return bytes;
  if (typeof DecompressionStream !== 'function') {
    throw new Error('this browser cannot unpack the colouring book (it has no DecompressionStream); ' +
      'a current Chrome, Edge, Firefox or Safari can');
  }
  try {
    const stream = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('gzip'));
    return new Uint8Array(await new Response(stream).arrayBuffer());
  } catch (err) {
    throw new Error(url + ' arrived damaged');
  }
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
    got[k] = await inflate(await fetchFile(names[k], progress), names[k]);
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
  window.Module = settings;
  const script = document.createElement('script');
  script.text = new TextDecoder().decode(got.js);
  got = {};
  document.body.appendChild(script);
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
