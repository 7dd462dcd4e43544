// The user's own pictures: files picked ("Add pictures") or dropped on the
// page are checked by the program's side, given a name that fits the chooser
// (names.js), kept in the page's database (db.js) and put into the program's folder; on
// the next visit they go back into the folder first. Two tabs adding at once
// never take the same name: the name is chosen and the picture stored in one
// transaction.
'use strict';

import { say } from './ui.js';
import { on, call, fs } from './program.js';
import { transaction } from './db.js';
import { fitName, isPictureName } from './names.js';

const MAX_PICTURE_BYTES = 1 << 20;
export const FOLDER = '/pembol';

// The names of the user's pictures this page has put into the folder.
const own = new Set();
export function ownNames() { return own; }

// The pictures in the page's database: { name, bytes, added }.
export const store = (function () {
  // Runs work(objectStore, answer) in one transaction; resolves to what
  // work's last request set as `answer.value` once the transaction is done.
  function run(mode, work) {
    return transaction(['pictures'], mode, function ({ pictures }, answer) { work(pictures, answer); });
  }
  function request(req, answer) { req.onsuccess = function () { answer.value = req.result; }; }
  return {
    all: function () { return run('readonly', function (s, a) { request(s.getAll(), a); }); },
    remove: function (name) { return run('readwrite', function (s) { s.delete(name); }); },
    rename: function (from, record) {
      return run('readwrite', function (s) { s.delete(from); s.put(record); });
    },
    // Stores the picture under the first name free both in the store and
    // among `taken` (the folder's names), chosen inside the transaction;
    // resolves to that name (null when none is free).
    addUnique: function (wanted, bytes, taken) {
      return run('readwrite', function (s, a) {
        const keys = s.getAllKeys();
        keys.onsuccess = function () {
          const name = fitName(wanted, keys.result.concat(taken));
          a.value = name;
          if (name !== null) s.add({ name: name, bytes: bytes, added: Date.now() });
        };
      });
    },
  };
})();

// What is wrong with the bytes as a picture, '' for nothing.
function pictureFault(bytes) {
  try {
    return call('pembol_web_picture_fault', 'string', bytes, bytes.length);
  } catch (noRoom) {
    return noRoom.message;
  }
}

// The names in the program's folder.
export function folderNames() {
  return fs().readdir(FOLDER).filter(function (n) { return n !== '.' && n !== '..'; });
}

// Hands a file's bytes to the program's side, which checks the picture and
// puts it into the folder, under a new name when its own is taken.
// Returns { ok, name, reason }.
function addToFolder(name, bytes) {
  let answer;
  try {
    answer = call('pembol_web_add_picture', 'string', name, bytes, bytes.length);
  } catch (noRoom) {
    return { ok: false, reason: noRoom.message };
  }
  const space = answer.indexOf(' ');
  const word = answer.slice(0, space);
  const rest = answer.slice(space + 1);
  return word === 'ok' ? { ok: true, name: rest } : { ok: false, reason: rest };
}

// Adds one file; resolves to { line, bad }.
export async function takeFile(file) {
  if (!isPictureName(file.name)) {
    return { line: file.name + ': not added: its name is not one the chooser lists (a picture\'s name ends in .sdf)', bad: true };
  }
  if (file.size > MAX_PICTURE_BYTES) return { line: file.name + ': not added: it is too large to be a picture', bad: true };
  const bytes = new Uint8Array(await file.arrayBuffer());
  const fault = pictureFault(bytes);
  if (fault !== '') return { line: file.name + ': not added: it is not a picture: ' + fault, bad: true };

  // Whether the name it would get is one of the folder's (else, when taken,
  // it was taken by a picture another tab has added).
  const plain = fitName(file.name, []);
  const inFolder = folderNames().some(function (n) { return n.toLowerCase() === plain; });
  let name;
  let kept = true;
  try {
    name = await store.addUnique(file.name, bytes, folderNames());
  } catch (err) {
    kept = false;
    name = fitName(file.name, folderNames());
  }
  if (name === null) return { line: file.name + ': not added: every name like it is taken', bad: true };
  const result = addToFolder(name, bytes);
  if (!result.ok || result.name !== name) {
    if (kept) await store.remove(name).catch(function () {});
    if (result.ok) fs().unlink(FOLDER + '/' + result.name);
    return { line: file.name + ': not added: ' + (result.ok ? 'its name was taken meanwhile' : result.reason), bad: true };
  }
  own.add(name);
  let line;
  if (name === file.name) line = file.name + ': added';
  else if (name === plain) line = file.name + ': added as ' + name + ' (the chooser shows names of up to 12 letters, digits and -)';
  else line = file.name + ' is already ' + (inFolder ? 'in the folder' : 'among your pictures') + ': added as ' + name;
  if (!kept) return { line: line + ', but only for now: this browser does not keep it', bad: true };
  return { line: line, bad: false };
}

export async function takeFiles(files) {
  const lines = [];
  let bad = false;
  for (const file of files) {
    const r = await takeFile(file);
    lines.push(r.line);
    bad = bad || r.bad;
  }
  if (lines.length > 0) say(lines.join('; '), { bad: bad });
  return lines;
}

// The pictures kept from earlier visits (or added meanwhile in another tab)
// go into the folder; those already there are left as they are. One whose
// name the site's pictures now use, or kept by an earlier version of the
// page under a name that does not fit the chooser, moves to a fitting free
// name.
export async function restorePictures() {
  let records;
  try {
    records = await store.all();
  } catch (err) {
    return;
  }
  records.sort(function (a, b) { return a.added - b.added; });
  const stored = records.map(function (r) { return r.name; });
  for (const record of records) {
    if (own.has(record.name)) continue;
    const bytes = record.bytes instanceof Uint8Array ? record.bytes : new Uint8Array(record.bytes);
    const inFolder = folderNames();
    const clash = inFolder.some(function (n) { return n.toLowerCase() === record.name.toLowerCase(); });
    let name = record.name;
    if (clash || fitName(record.name, []) !== record.name) {
      name = fitName(record.name, inFolder.concat(stored));
      if (name === null) continue;
    }
    const result = addToFolder(name, bytes);
    if (!result.ok) continue;
    own.add(result.name);
    if (result.name !== record.name) {
      stored.push(result.name);
      try {
        await store.rename(record.name, { name: result.name, bytes: bytes, added: record.added });
      } catch (ignored) { /* kept under its old name, moved again next time */ }
    }
  }
}

// ---- picking and dropping -----------------------------------------------------------

const picker = document.getElementById('pick');

// "Add pictures" opens the file picker.
export function use(id) {
  if (id === 'add') picker.click();
}

picker.addEventListener('change', function () {
  const files = Array.from(picker.files || []);
  picker.value = '';
  on('ready', function () { takeFiles(files); });
});
document.addEventListener('dragover', function (e) {
  e.preventDefault();
  if (e.dataTransfer) e.dataTransfer.dropEffect = 'copy';
  document.body.classList.add('dropping');
});
document.addEventListener('dragleave', function (e) {
  if (e.target === document.documentElement || e.relatedTarget === null) document.body.classList.remove('dropping');
});
document.addEventListener('drop', function (e) {
  e.preventDefault();
  document.body.classList.remove('dropping');
  const files = Array.from((e.dataTransfer && e.dataTransfer.files) || []);
  on('ready', function () { takeFiles(files); });
});
