// Fetching a file of the site whole, with its progress, and unpacking it
// when it is stored gzip-compressed (scripts/web.sh stores the program's and
// the page-maker's files so; a server may also have inflated them already on
// the way). Used by the page's loader (loader.js) and by the page-maker's
// worker (makepage-worker.js). In the words of a failure, `what` names the
// file (its address unless told) and `statusText` says whether the site's
// answer is quoted with its words or by its number alone.
'use strict';

// The words of a failure come from the page's catalogue (words.js), which
// hands its lookup in here when it loads, since it fetches its catalogues
// through this module; until then, and without it, they are English.
let t = function (message) { return message; };
let format = function (pattern, ...values) {
  let k = 0;
  return pattern.replace(/%[sd%]/g, function (m) { return m === '%%' ? '%' : String(values[k++]); });
};
export function useWords(lookup, fill) { t = lookup; format = fill; }

// Fetches `url` whole, reporting each block's length to progress(n).
export async function fetchFile(url, progress, { what = url, statusText = true } = {}) {
  let response;
  try {
    // The HTTP cache may hold a file of an earlier version: a program file's
    // name is its version, so a kept copy is the right one, but a failed
    // answer must not be.
    response = await fetch(url);
  } catch (err) {
    throw new Error(format(t('%s could not be fetched: there is no connection to the site'), t(what)));
  }
  if (!response.ok) {
    throw new Error(format(t('%s could not be fetched: the site answered %s'), t(what),
      String(response.status) + (statusText && response.statusText ? ' ' + response.statusText : '')));
  }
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
      throw new Error(format(t('%s could not be fetched: the connection broke off'), t(what)));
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

// The file's bytes, inflated when they are gzip's.
export async function inflate(bytes, what) {
  if (bytes.length < 2 || bytes[0] !== 0x1f || bytes[1] !== 0x8b) return bytes;
  if (typeof DecompressionStream !== 'function') {
    throw new Error(t('this browser cannot unpack the colouring book (it has no DecompressionStream); ' +
      'a current Chrome, Edge, Firefox or Safari can'));
  }
  try {
    const stream = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('gzip'));
    return new Uint8Array(await new Response(stream).arrayBuffer());
  } catch (err) {
    throw new Error(format(t('%s arrived damaged'), t(what)));
  }
}

// Fetches and unpacks one file.
export async function fetchUnpacked(url, progress, words = {}) {
  return inflate(await fetchFile(url, progress, words), words.what || url);
}
