// The service worker: keeps every file of the site, so that once visited the
// colouring book starts without a network. scripts/web.sh fills in the file
// list, each file with the start of its SHA-256, and a version made from the
// files' contents. A file comes from the browser's HTTP cache when the copy
// there is this version's (on a first visit, the one the page has just
// fetched: nothing is fetched twice), else straight from the site, past that
// cache (which may still hold files of an old version, for instance from a
// server that sends no Cache-Control); a copy that is not this version's
// even then fails the whole fill. The new cache replaces the old one as a
// whole once every file is in.
'use strict';

const VERSION = '@VERSION@';
const FILES = [@FILES@];
const CACHE = 'pembol-' + VERSION;

async function digest(response) {
  const sum = new Uint8Array(await crypto.subtle.digest('SHA-256', await response.clone().arrayBuffer()));
  return Array.from(sum.subarray(0, 8), function (b) { return b.toString(16).padStart(2, '0'); }).join('');
}

async function take(cache, file, sum) {
  for (const way of ['force-cache', 'reload']) {
    let response = null;
    try {
      response = await fetch(new Request(file, { cache: way }));
    } catch (offline) {
      if (way === 'reload') throw offline;
    }
    if (response !== null && response.ok && await digest(response) === sum) {
      await cache.put(file, response);
      return;
    }
    if (way === 'reload') throw new Error(file + (response.ok ? ' is not this version\'s' : ': ' + response.status));
  }
}

async function fill() {
  const cache = await caches.open(CACHE);
  await Promise.all(FILES.map(function ([file, sum]) { return take(cache, file, sum); }));
}

self.addEventListener('install', function (event) {
  event.waitUntil(fill().then(function () { return self.skipWaiting(); }, async function (err) {
    // A half-filled cache is never used: the next visit tries again.
    await caches.delete(CACHE);
    throw err;
  }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (n) { return n.startsWith('pembol-') && n !== CACHE; })
      .map(function (n) { return caches.delete(n); }));
  }).then(function () { return self.clients.claim(); }));
});

self.addEventListener('fetch', function (event) {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE).then(function (cache) {
    return cache.match(request, { ignoreSearch: true }).then(function (kept) {
      return kept || fetch(request);
    });
  }));
});
