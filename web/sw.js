// The service worker: keeps every file of the site, so that once visited the
// colouring book starts without a network. scripts/web.sh fills in the file
// list and a version made from the files' contents. A new version fills a
// cache of its own straight from the site, past the browser's HTTP cache
// (which may still hold files of the old version, for instance from a server
// that sends no Cache-Control), and replaces the old cache as a whole once
// every file is in.
'use strict';

const VERSION = '@VERSION@';
const FILES = [@FILES@];
const CACHE = 'pembol-' + VERSION;

async function fill() {
  const cache = await caches.open(CACHE);
  await Promise.all(FILES.map(async function (file) {
    const response = await fetch(new Request(file, { cache: 'reload' }));
    if (!response.ok) throw new Error(file + ': ' + response.status);
    await cache.put(file, response);
  }));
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
