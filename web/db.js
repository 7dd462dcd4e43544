// The page's one database in this browser (IndexedDB): the user's own
// pictures (store "pictures", by name), the records of colourings (store
// "colourings", by key) and their sizes and times (store "colouringSizes").
// Earlier versions of the page kept the pictures in a database "pembol" and
// the colourings in "pembol-colourings": what those hold moves in at the
// first opening of each visit (a record already here stays as it is, a
// colouring kept there later than here replaces this one's), and they are
// left empty, so that nothing kept before an update is lost and nothing
// forgotten since comes back.
'use strict';

const NAME = 'pembol-page';
const VERSION = 1;
const STORES = { pictures: 'name', colourings: 'key', colouringSizes: 'key' };
const EARLIER = [
  { name: 'pembol', stores: { pictures: 'pictures' } },
  { name: 'pembol-colourings', stores: { records: 'colourings', sizes: 'colouringSizes' } },
];

// Opens database `name`; `upgrade(db, request)` runs when it must be made or
// changed to `version` (undefined: as it is, and only when it is there).
function openDatabase(name, version, upgrade) {
  return new Promise(function (resolve, reject) {
    if (!self.indexedDB) { reject(new Error('this browser has no storage')); return; }
    // An undefined version is no version: the database as it is.
    const req = indexedDB.open(name, version);
    req.onupgradeneeded = function (e) { upgrade(req.result, req, e); };
    req.onsuccess = function () { resolve(req.result); };
    req.onerror = function () { reject(req.error || new Error('the storage would not open')); };
  });
}

function done(tx) {
  return new Promise(function (resolve, reject) {
    tx.oncomplete = function () { resolve(); };
    tx.onerror = function () { reject(tx.error); };
    tx.onabort = function () { reject(tx.error || new Error('the storage refused it')); };
  });
}

// Moves what an earlier database holds into `db`. One that is not there is
// not made (its making is called off).
async function moveIn(db, earlier) {
  let old;
  try {
    old = await openDatabase(earlier.name, undefined, function (made, req, e) {
      if (e.oldVersion === 0) req.transaction.abort();
    });
  } catch (notThere) {
    return;
  }
  try {
    const from = Object.keys(earlier.stores).filter(function (s) { return old.objectStoreNames.contains(s); });
    if (from.length === 0) return;
    const records = await readAll(old, from);
    if (from.every(function (s) { return records[s].length === 0; })) return;

    // When each colouring here was kept, to keep the later of two.
    const keptHere = new Map();
    if (records.records || records.sizes) {
      for (const s of (await readAll(db, ['colouringSizes'])).colouringSizes) keptHere.set(s.key, s.kept);
    }
    const keptThere = new Map((records.sizes || []).map(function (s) { return [s.key, s.kept]; }));
    function wanted(key) {
      if (!keptHere.has(key)) return true;
      return keptThere.has(key) && keptThere.get(key) > keptHere.get(key);
    }

    const write = db.transaction(from.map(function (s) { return earlier.stores[s]; }), 'readwrite');
    for (const s of from) {
      const into = earlier.stores[s];
      const store = write.objectStore(into);
      for (const record of records[s]) {
        if (into === 'pictures') {
          // A picture of the same name here stays.
          store.add(record).onerror = function (e) { e.preventDefault(); };
        } else if (wanted(record.key)) {
          store.put(record);
        }
      }
    }
    await done(write);
    const empty = old.transaction(from, 'readwrite');
    for (const s of from) empty.objectStore(s).clear();
    await done(empty);
  } finally {
    old.close();
  }
}

// Every record of the named stores of `db`, in one transaction: { name: [records] }.
function readAll(db, names) {
  return new Promise(function (resolve, reject) {
    const tx = db.transaction(names, 'readonly');
    const found = {};
    for (const n of names) {
      const req = tx.objectStore(n).getAll();
      req.onsuccess = function () { found[n] = req.result; };
    }
    tx.oncomplete = function () { resolve(found); };
    tx.onerror = function () { reject(tx.error); };
    tx.onabort = function () { reject(tx.error || new Error('the storage refused it')); };
  });
}

let opened = null;

// The database, opened once for the page (and made on the first visit).
export function database() {
  if (opened === null) {
    opened = (async function () {
      const db = await openDatabase(NAME, VERSION, function (made) {
        for (const [store, key] of Object.entries(STORES)) {
          if (!made.objectStoreNames.contains(store)) made.createObjectStore(store, { keyPath: key });
        }
      });
      // Another tab's newer version of the page needs the database changed: this one lets go.
      db.onversionchange = function () { db.close(); opened = null; };
      for (const earlier of EARLIER) {
        try { await moveIn(db, earlier); } catch (err) { console.warn('pembol: an earlier store could not be moved: ' + err); }
      }
      return db;
    })();
    opened.catch(function () { opened = null; });
  }
  return opened;
}

// Runs work(stores, answer) in one transaction over the named stores
// (stores: { name: objectStore }); resolves to what work returns, or to
// answer.value when work's requests set it, once the transaction is done.
export function transaction(names, mode, work) {
  return database().then(function (db) {
    return new Promise(function (resolve, reject) {
      const tx = db.transaction(names, mode);
      const stores = {};
      for (const n of names) stores[n] = tx.objectStore(n);
      const answer = { value: undefined };
      let result;
      try {
        result = work(stores, answer);
      } catch (e) {
        reject(e);
        return;
      }
      tx.oncomplete = function () { resolve(result !== undefined ? result : answer.value); };
      tx.onerror = function () { reject(tx.error); };
      tx.onabort = function () { reject(tx.error || new Error('the storage refused it')); };
    });
  });
}
