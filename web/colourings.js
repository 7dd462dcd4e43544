// The colourings kept in this browser: one record per picture in IndexedDB
// (the program makes the records, and reads them back, in its own format),
// each kept in a transaction of its own, so a closed tab or a crash loses at
// most the step being kept. All records together stay under BUDGET bytes,
// the least recently kept going first; a small store of their sizes makes
// that check cheap. Tabs share the records: each keeps the pictures it colours.
'use strict';

window.pembolColourings = (function () {
  const BUDGET = 32 << 20;
  let opened = null;

  function db() {
    if (opened === null) {
      opened = new Promise(function (resolve, reject) {
        if (!window.indexedDB) { reject(new Error('this browser has no storage')); return; }
        const req = indexedDB.open('pembol-colourings', 1);
        req.onupgradeneeded = function () {
          req.result.createObjectStore('records', { keyPath: 'key' });
          req.result.createObjectStore('sizes', { keyPath: 'key' });
        };
        req.onsuccess = function () { resolve(req.result); };
        req.onerror = function () { reject(req.error || new Error('the storage would not open')); };
      });
      opened.catch(function () { opened = null; });
    }
    return opened;
  }

  // Runs `work(records, sizes)` in one transaction; resolves with what it returns.
  function run(mode, work) {
    return db().then(function (d) {
      return new Promise(function (resolve, reject) {
        const tx = d.transaction(['records', 'sizes'], mode);
        let result;
        try {
          result = work(tx.objectStore('records'), tx.objectStore('sizes'));
        } catch (e) {
          reject(e);
          return;
        }
        tx.oncomplete = function () { resolve(result); };
        tx.onerror = function () { reject(tx.error); };
        tx.onabort = function () { reject(tx.error || new Error('the storage refused it')); };
      });
    });
  }

  return {
    // Every record: [{ key, bytes }].
    all: function () {
      const found = [];
      return run('readonly', function (records) {
        records.openCursor().onsuccess = function (e) {
          const cursor = e.target.result;
          if (!cursor) return;
          const bytes = cursor.value.bytes;
          found.push({ key: cursor.value.key, bytes: bytes instanceof Uint8Array ? bytes : new Uint8Array(bytes) });
          cursor.continue();
        };
        return found;
      });
    },
    // Keeps one record in place of the picture's earlier one, and drops the
    // oldest of the others while all of them are over the budget.
    keep: function (key, bytes) {
      const now = Date.now();
      return run('readwrite', function (records, sizes) {
        records.put({ key: key, bytes: bytes });
        sizes.put({ key: key, size: bytes.length, kept: now });
        sizes.getAll().onsuccess = function (e) {
          const all = e.target.result;
          let total = 0;
          for (const s of all) total += s.size;
          all.sort(function (a, b) { return a.kept - b.kept; });
          for (const s of all) {
            if (total <= BUDGET) break;
            if (s.key === key) continue;
            records.delete(s.key);
            sizes.delete(s.key);
            total -= s.size;
          }
        };
      });
    },
    // Removes every record; resolves with how many there were.
    forget: function () {
      const counted = { n: 0 };
      return run('readwrite', function (records, sizes) {
        records.count().onsuccess = function (e) { counted.n = e.target.result; };
        records.clear();
        sizes.clear();
        return counted;
      }).then(function (c) { return c.n; });
    },
  };
})();
