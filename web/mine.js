// "My pictures": the list of the pictures the user has added, each with a
// Remove button (the site's own pictures are not listed and cannot be
// removed). Loaded when the list is first opened.
'use strict';

import { say } from './ui.js';
import { on, status, protocol, call, fs } from './program.js';
import { store, restorePictures, ownNames, FOLDER } from './pictures.js';

const sheet = document.createElement('div');
sheet.id = 'mine';
sheet.className = 'sheet';
sheet.setAttribute('role', 'dialog');
sheet.setAttribute('aria-label', 'My pictures');
sheet.hidden = true;
sheet.innerHTML = '<h2>My pictures</h2><p id="mine-empty" hidden>No pictures added yet: "Add pictures" adds ' +
  'yours (or drop them on the page).</p><ul id="mine-list"></ul><button type="button" id="mine-close">Close</button>';
document.getElementById('stage').appendChild(sheet);
const list = sheet.querySelector('#mine-list');
const empty = sheet.querySelector('#mine-empty');
sheet.querySelector('#mine-close').addEventListener('click', close);
sheet.addEventListener('keydown', function (e) { if (e.key === 'Escape') { e.stopPropagation(); close(); } });

// Removed pictures leave the program's folder once the program is back on
// the colouring screen and has another picture open: the chooser's list and
// the picture being coloured may still need the file until then.
const leaving = new Set();
function openPicture() { return call('pembol_web_open_picture', 'string'); }
function leaveFolder() {
  if (leaving.size === 0 || (status() & protocol().status.keep) === 0) return;
  const open = openPicture();
  for (const name of Array.from(leaving)) {
    if (name === open) continue;
    try { fs().unlink(FOLDER + '/' + name); } catch (ignored) { /* already gone */ }
    ownNames().delete(name);
    leaving.delete(name);
  }
}
on('wait', leaveFolder);

async function remove(name) {
  try {
    await store.remove(name);
  } catch (err) {
    say(name + ' could not be removed: ' + (err && err.message ? err.message : 'the browser\'s storage refused'), { bad: true });
    return;
  }
  leaving.add(name);
  leaveFolder();
  say(name + ' removed' + (leaving.has(name) ? ': it leaves the chooser once you colour another picture' : ''));
  await fill();
}

async function fill() {
  let records = [];
  try {
    records = await store.all();
  } catch (err) {
    say('Your pictures cannot be listed: this browser keeps none', { bad: true });
  }
  records.sort(function (a, b) { return a.name < b.name ? -1 : a.name > b.name ? 1 : 0; });
  list.textContent = '';
  for (const record of records) {
    const item = document.createElement('li');
    const label = document.createElement('span');
    label.textContent = record.name;
    const button = document.createElement('button');
    button.type = 'button';
    button.textContent = 'Remove';
    button.setAttribute('aria-label', 'Remove ' + record.name);
    button.addEventListener('click', function () { button.disabled = true; remove(record.name); });
    item.append(label, button);
    list.appendChild(item);
  }
  empty.hidden = records.length > 0;
}

// "My pictures" opens the list.
export function use(id) {
  if (id === 'mine-open') open();
}

export async function open() {
  // Pictures another tab added meanwhile join this tab's folder too.
  await restorePictures();
  await fill();
  sheet.hidden = false;
  sheet.querySelector('#mine-close').focus();
}

export function close() {
  sheet.hidden = true;
  document.activeElement && document.activeElement.blur();
}
