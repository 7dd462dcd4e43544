// The page-maker's worker: makes a colouring page from an image the page has
// decoded, away from the page, so that the page stays live while a large
// photo is made. It loads the page-maker's WebAssembly module (made from the
// picture tool's own code; scripts/web.sh names its two files after their
// version and stores them gzip-compressed) when first asked.
//
// Every message names the module's files (base) and their bytes together.
// The page sends { what: 'make', id, width, height, rgba, photo } and hears
// { what: 'stage', id, words, share } while the module loads, then
// { what: 'made', id, report, page, show } or { what: 'failed', id, why };
// { what: 'file', id, title } is answered by { what: 'file', id, bytes }, and
// { what: 'load', id } by { what: 'loaded', id } once the module is ready.
'use strict';

let maker = null;  // a promise of the module
let latest = 0;    // the newest message's id: the loading's progress is told to it

// Fetches a file whole, reporting each block's length to progress(n), and
// inflates it when it is gzip's (a server may have inflated it already).
async function fetchFile(url, progress) {
  let response;
  try {
    response = await fetch(url);
  } catch (err) {
    throw new Error('the page-maker could not be fetched: there is no connection to the site');
  }
  if (!response.ok) throw new Error('the page-maker could not be fetched: the site answered ' + response.status);
  let bytes;
  try {
    if (response.body && response.body.getReader) {
      const reader = response.body.getReader();
      const blocks = [];
      for (;;) {
        const part = await reader.read();
        if (part.done) break;
        blocks.push(part.value);
        progress(part.value.length);
      }
      bytes = new Uint8Array(await new Blob(blocks).arrayBuffer());
    } else {
      bytes = new Uint8Array(await response.arrayBuffer());
      progress(bytes.length);
    }
  } catch (err) {
    throw new Error('the page-maker could not be fetched: the connection broke off');
  }
  if (bytes.length >= 2 && bytes[0] === 0x1f && bytes[1] === 0x8b) {
    const stream = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('gzip'));
    bytes = new Uint8Array(await new Response(stream).arrayBuffer());
  }
  return bytes;
}

function tell(id, words, share) { self.postMessage({ what: 'stage', id: id, words: words, share: share }); }

function load(base, total) {
  if (maker === null) {
    maker = (async function () {
      let received = 0;
      function progress(n) {
        received += n;
        tell(latest, 'Loading the page-maker\u2026', total > 0 ? Math.min(1, received / total) : null);
      }
      tell(latest, 'Loading the page-maker\u2026', 0);
      const [code, wasm] = await Promise.all([fetchFile(base + '.js', progress), fetchFile(base + '.wasm', progress)]);
      const url = URL.createObjectURL(new Blob([code], { type: 'text/javascript' }));
      try { importScripts(url); } finally { URL.revokeObjectURL(url); }
      return self.createPagemaker({ wasmBinary: wasm });
    })();
    maker.catch(function () { maker = null; });
  }
  return maker;
}

function make(M, message) {
  const size = message.width * message.height * 4;
  const at = M._malloc(size);
  if (at === 0) throw new Error('there is no room for so large an image');
  let report;
  try {
    M.HEAPU8.set(new Uint8Array(message.rgba.buffer, message.rgba.byteOffset, size), at);
    report = JSON.parse(M.UTF8ToString(M._pagemaker_make(at, message.width, message.height, message.photo ? 1 : 0)));
  } finally {
    M._free(at);
  }
  if (report.error) throw new Error(report.error);
  return {
    report: report,
    page: M.HEAPU8.slice(M._pagemaker_page(), M._pagemaker_page() + 320 * 200),
    show: M.HEAPU8.slice(M._pagemaker_show(), M._pagemaker_show() + 640 * 400 * 3),
  };
}

function file(M, title) {
  const size = M.lengthBytesUTF8(title) + 1;
  const at = M._malloc(size);
  M.stringToUTF8(title, at, size);
  try {
    const bytes = M._pagemaker_file(at);
    return bytes === 0 ? null : M.HEAPU8.slice(bytes, bytes + M._pagemaker_file_size());
  } finally {
    M._free(at);
  }
}

self.onmessage = async function (e) {
  const message = e.data;
  const id = message.id;
  latest = id;
  try {
    const M = await load(message.base, message.bytes || 0);
    if (message.what === 'load') {
      self.postMessage({ what: 'loaded', id: id });
    } else if (message.what === 'make') {
      tell(id, 'Making the page\u2026', null);
      const made = make(M, message);
      self.postMessage({ what: 'made', id: id, report: made.report, page: made.page, show: made.show },
        [made.page.buffer, made.show.buffer]);
    } else if (message.what === 'file') {
      self.postMessage({ what: 'file', id: id, bytes: file(M, message.title) });
    }
  } catch (err) {
    self.postMessage({ what: 'failed', id: id, why: err && err.message ? err.message : String(err) });
  }
};
