// The user's own pictures: files picked or dropped on the page are checked
// by the program's side and put into its folder, and kept in the browser's
// storage (IndexedDB) to go back into the folder on the next visit.
'use strict';

import { say } from './ui.js';

const MAX_PICTURE_BYTES = 1 << 20;

export const store = (function () {
  let opened = null;
  function db() {
    if (opened === null) {
      opened = new Promise(function (resolve, reject) {
        if (!window.indexedDB) { reject(new Error('no storage in this browser')); return; }
        const req = indexedDB.open('pembol', 1);
        req.onupgradeneeded = function () { req.result.createObjectStore('pictures', { keyPath: 'name' }); };
        req.onsuccess = function () { resolve(req.result); };
        req.onerror = function () { reject(req.error); };
      });
    }
    return opened;
  }
  function run(mode, work) {
    return db().then(function (d) {
      return new Promise(function (resolve, reject) {
        const tx = d.transaction('pictures', mode);
        const result = work(tx.objectStore('pictures'));
        tx.oncomplete = function () { resolve(result.result); };
        tx.onerror = function () { reject(tx.error); };
        tx.onabort = function () { reject(tx.error); };
      });
    });
  }
  return {
    db: db,
    all: function () { return run('readonly', function (s) { return s.getAll(); }); },
    put: function (record) { return run('readwrite', function (s) { return s.put(record); }); },
    remove: function (name) { return run('readwrite', function (s) { return s.delete(name); }); },
  };
})();

// Hands a file's bytes to the program's side, which checks the picture and
// puts it into the folder, under a new name when its own is taken.
// Returns { ok, name, reason }.
function addToFolder(name, bytes) {
  const Module = window.Module;
  const size = Module.lengthBytesUTF8(name) + 1;
  const namePtr = Module._malloc(size);
  const dataPtr = Module._malloc(Math.max(1, bytes.length));
  if (namePtr === 0 || dataPtr === 0) {
    Module._free(namePtr);
    Module._free(dataPtr);
    return { ok: false, reason: 'there is no room for it' };
  }
  Module.stringToUTF8(name, namePtr, size);
  Module.HEAPU8.set(bytes, dataPtr);
  const answer = Module.UTF8ToString(Module._pembol_web_add_picture(namePtr, dataPtr, bytes.length));
  Module._free(namePtr);
  Module._free(dataPtr);
  const space = answer.indexOf(' ');
  const word = answer.slice(0, space);
  const rest = answer.slice(space + 1);
  return word === 'ok' ? { ok: true, name: rest } : { ok: false, reason: rest };
}

let added = 0;
export async function takeFiles(files) {
  const lines = [];
  let bad = false;
  for (const file of files) {
    let result;
    if (file.size > MAX_PICTURE_BYTES) {
      result = { ok: false, reason: 'it is too large to be a picture' };
    } else {
      const bytes = new Uint8Array(await file.arrayBuffer());
      result = addToFolder(file.name, bytes);
      if (result.ok) {
        try {
          await store.put({ name: result.name, bytes: bytes, added: Date.now() + (added++) });
        } catch (err) {
          lines.push(file.name + ': added for now, but this browser does not keep it');
          bad = true;
          continue;
        }
      }
    }
    if (!result.ok) {
      lines.push(file.name + ': not added: ' + result.reason);
      bad = true;
    } else if (result.name !== file.name) {
      lines.push(file.name + ' is already in the folder: added as ' + result.name);
    } else {
      lines.push(file.name + ': added');
    }
  }
  if (lines.length > 0) say(lines.join('; '), { bad: bad });
}

// The pictures kept from earlier visits go back into the folder first.
export async function restorePictures() {
  let records;
  try {
    records = await store.all();
  } catch (err) {
    return;
  }
  records.sort(function (a, b) { return a.added - b.added; });
  for (const record of records) {
    const bytes = record.bytes instanceof Uint8Array ? record.bytes : new Uint8Array(record.bytes);
    const result = addToFolder(record.name, bytes);
    if (result.ok && result.name !== record.name) {
      // A picture of the site now has this name: the kept one moves aside.
      try {
        await store.remove(record.name);
        await store.put({ name: result.name, bytes: bytes, added: record.added });
      } catch (ignored) { /* kept under its old name, renamed again next time */ }
    }
  }
}
