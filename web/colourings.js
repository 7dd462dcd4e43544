// The colourings kept in this browser: one record per picture in the page's
// database (db.js; the program makes the records, and reads them back, in its
// own format), each kept in a transaction of its own, so a closed tab or a
// crash loses at most the step being kept. All records together stay under
// BUDGET bytes, the least recently kept going first; a small store of their
// sizes makes that check cheap. Tabs share the records: each keeps the
// pictures it colours.
'use strict';

import { transaction } from './db.js';

const BUDGET = 32 << 20;
const STORES = ['colourings', 'colouringSizes'];

// Reads every record of the colourings store into `found` as { key, bytes }.
function readRecords(colourings, found) {
  colourings.openCursor().onsuccess = function (e) {
    const cursor = e.target.result;
    if (!cursor) return;
    const bytes = cursor.value.bytes;
    found.push({ key: cursor.value.key, bytes: bytes instanceof Uint8Array ? bytes : new Uint8Array(bytes) });
    cursor.continue();
  };
}

// Every record: [{ key, bytes }].
export function all() {
  const found = [];
  return transaction(STORES, 'readonly', function ({ colourings }) {
    readRecords(colourings, found);
    return found;
  });
}

// Every record with when it was last kept (ms since 1970, or null when not
// known): [{ key, bytes, kept }].
export function listed() {
  const found = [];
  const kept = new Map();
  return transaction(STORES, 'readonly', function ({ colourings, colouringSizes }) {
    colouringSizes.getAll().onsuccess = function (e) { for (const s of e.target.result) kept.set(s.key, s.kept); };
    readRecords(colourings, found);
    return found;
  }).then(function (records) {
    for (const r of records) r.kept = kept.has(r.key) ? kept.get(r.key) : null;
    return records;
  });
}

// Removes the record under `key`.
export function remove(key) {
  return transaction(STORES, 'readwrite', function ({ colourings, colouringSizes }) {
    colourings.delete(key);
    colouringSizes.delete(key);
  });
}

// Keeps one record in place of the picture's earlier one, and drops the
// oldest of the others while all of them are over the budget.
export function keep(key, bytes) {
  const now = Date.now();
  return transaction(STORES, 'readwrite', function ({ colourings, colouringSizes }) {
    colourings.put({ key: key, bytes: bytes });
    colouringSizes.put({ key: key, size: bytes.length, kept: now });
    colouringSizes.getAll().onsuccess = function (e) {
      const sizes = e.target.result;
      let total = 0;
      for (const s of sizes) total += s.size;
      sizes.sort(function (a, b) { return a.kept - b.kept; });
      for (const s of sizes) {
        if (total <= BUDGET) break;
        if (s.key === key) continue;
        colourings.delete(s.key);
        colouringSizes.delete(s.key);
        total -= s.size;
      }
    };
  });
}

// Removes every record; resolves with how many there were.
export function forget() {
  const counted = { n: 0 };
  return transaction(STORES, 'readwrite', function ({ colourings, colouringSizes }) {
    colourings.count().onsuccess = function (e) { counted.n = e.target.result; };
    colourings.clear();
    colouringSizes.clear();
    return counted;
  }).then(function (c) { return c.n; });
}
