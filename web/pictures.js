// The user's own pictures: files picked ("Add pictures") or dropped on the
// page are checked by the program's side, given a name that fits the chooser
// (names.js), kept in the page's database (db.js) and put into the program's folder; on
// the next visit they go back into the folder first. Two tabs adding at once
// never take the same name: the name is chosen and the picture stored in one
// transaction.
'use strict';

import { t, N_, format } from './words.js';
import { say } from './ui.js';
import { on, call, fs } from './program.js';
import { transaction } from './db.js';
import { fitName, isPictureName } from './names.js';
import { picturesToCome } from './loader.js';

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

// What is wrong with the bytes as a picture: null for nothing, else
// { kind, details }: kind 'not-picture' (no picture file at all), 'damaged'
// (a picture file whose picture is damaged) or 'no-room'.
function pictureFault(bytes) {
  let answer;
  try {
    answer = call('pembol_web_picture_fault', 'string', bytes, bytes.length);
  } catch (noRoom) {
    return { kind: 'no-room', details: noRoom.message };
  }
  if (answer === '') return null;
  const space = answer.indexOf(' ');
  return { kind: answer.slice(0, space), details: answer.slice(space + 1) };
}

// What the page says of a file it did not add, by why: plain words first.
const REFUSED = {
  'not-picture': N_('it is not a picture the colouring book can open. Its pictures are .sdf files ' +
    '(such as those "Make a page" makes from a photo); choose one of those.'),
  'damaged': N_('the picture in it is damaged. Take the file again from where it came, or make the picture again.'),
  'no-room': N_('the browser has no room for it just now. Close other tabs and try again.'),
};

// The names in the program's folder, the site's pictures still on their way included.
export function folderNames() {
  return fs().readdir(FOLDER).filter(function (n) { return n !== '.' && n !== '..'; }).concat(picturesToCome());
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

// A file that is not added, and why (with the exact fault, for Details).
function notAdded(file, why, details = '') {
  return { line: format(t('%s: not added: %s'), file.name, why), bad: true, added: false, details: details };
}

// Adds one file; resolves to { line, bad, added, details }.
export async function takeFile(file) {
  if (!isPictureName(file.name)) {
    return notAdded(file, t('its name is not one the chooser lists (a picture\'s name ends in .sdf)'));
  }
  if (file.size > MAX_PICTURE_BYTES) return notAdded(file, t('it is too large to be a picture'));
  const bytes = new Uint8Array(await file.arrayBuffer());
  const fault = pictureFault(bytes);
  if (fault !== null) return notAdded(file, t(REFUSED[fault.kind] || REFUSED['damaged']), fault.details);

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
  if (name === null) return notAdded(file, t('every name like it is taken'));
  const result = addToFolder(name, bytes);
  if (!result.ok || result.name !== name) {
    if (kept) await store.remove(name).catch(function () {});
    if (result.ok) fs().unlink(FOLDER + '/' + result.name);
    return notAdded(file, result.ok ? t('its name was taken meanwhile') : result.reason);
  }
  own.add(name);
  let line;
  if (name === file.name) line = format(t('%s: added'), file.name);
  else if (name === plain) line = format(t('%s: added as %s (the chooser shows names of up to 12 letters, digits and -)'), file.name, name);
  else if (inFolder) line = format(t('%s is already in the folder: added as %s'), file.name, name);
  else line = format(t('%s is already among your pictures: added as %s'), file.name, name);
  if (!kept) return { line: format(t('%s, but only for now: this browser does not keep it'), line), bad: true, added: true };
  return { line: line, bad: false, added: true };
}

export async function takeFiles(files) {
  const lines = [];
  const details = [];
  let bad = false;
  for (const file of files) {
    const r = await takeFile(file);
    lines.push(r.line);
    if (r.details) details.push(file.name + ': ' + r.details);
    bad = bad || r.bad;
  }
  if (lines.length > 0) say(lines.join('; '), { bad: bad, details: details.join('; ') });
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
