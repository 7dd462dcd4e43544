// The page-maker's worker: makes a colouring page from an image the page has
// decoded, away from the page, so that the page stays live while a large
// photo is made. It loads the page-maker's WebAssembly module (made from the
// picture tool's own code; scripts/web.sh names its two files after their
// version and stores them gzip-compressed) when first asked. A module worker.
//
// Every message names the module's files (base) and their bytes together.
// The page sends { what: 'make', id, width, height, rgba, photo } and hears
// { what: 'stage', id, words, share } while the module loads, then
// { what: 'made', id, report, page, show } or { what: 'failed', id, why };
// { what: 'file', id, title } is answered by { what: 'file', id, bytes }, and
// { what: 'load', id } by { what: 'loaded', id } once the module is ready.
'use strict';

import { fetchUnpacked } from './unpack.js';
import { wrap } from './wasm.js';

let maker = null;  // a promise of the module's calls (wasm.js)
let latest = 0;    // the newest message's id: the loading's progress is told to it
// The page-maker's two results: the page's 320 x 200 pixels, and the view of
// its regions, 640 x 400 RGB.
const PAGE_BYTES = 320 * 200;
const SHOW_BYTES = 640 * 400 * 3;
const WORDS = { what: 'the page-maker', statusText: false };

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
      const [code, wasm] = await Promise.all([fetchUnpacked(base + '.js', progress, WORDS),
        fetchUnpacked(base + '.wasm', progress, WORDS)]);
      // The module's code is a classic script that defines createPagemaker:
      // run in a scope of its own (a module worker has no importScripts).
      const createPagemaker = new Function(new TextDecoder().decode(code) + '\nreturn createPagemaker;')();
      return wrap(await createPagemaker({ wasmBinary: wasm }));
    })();
    maker.catch(function () { maker = null; });
  }
  return maker;
}

function make(P, message) {
  const size = message.width * message.height * 4;
  const rgba = new Uint8Array(message.rgba.buffer, message.rgba.byteOffset, size);
  let report;
  try {
    report = JSON.parse(P.call('pagemaker_make', 'string', rgba, message.width, message.height, message.photo ? 1 : 0));
  } catch (err) {
    if (err && err.name === 'NoRoom') throw new Error('there is no room for so large an image');
    throw err;
  }
  if (report.error) throw new Error(report.error);
  return {
    report: report,
    page: P.bytes(P.call('pagemaker_page', 'number'), PAGE_BYTES),
    show: P.bytes(P.call('pagemaker_show', 'number'), SHOW_BYTES),
  };
}

function file(P, title) {
  const bytes = P.call('pagemaker_file', 'number', title);
  return bytes === 0 ? null : P.bytes(bytes, P.call('pagemaker_file_size', 'number'));
}

self.onmessage = async function (e) {
  const message = e.data;
  const id = message.id;
  latest = id;
  try {
    const P = await load(message.base, message.bytes || 0);
    if (message.what === 'load') {
      self.postMessage({ what: 'loaded', id: id });
    } else if (message.what === 'make') {
      tell(id, 'Making the page\u2026', null);
      const made = make(P, message);
      self.postMessage({ what: 'made', id: id, report: made.report, page: made.page, show: made.show },
        [made.page.buffer, made.show.buffer]);
    } else if (message.what === 'file') {
      self.postMessage({ what: 'file', id: id, bytes: file(P, message.title) });
    }
  } catch (err) {
    self.postMessage({ what: 'failed', id: id, why: err && err.message ? err.message : String(err) });
  }
};
