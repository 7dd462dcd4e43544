// The colourings kept in this browser, on the page's side: the records the
// store (colourings.js) holds go to the program before it starts, the
// records the program makes go into the store, and "My colourings"
// (gallery.js) removes one or all of them.
'use strict';

import { say } from './ui.js';
import { state, on, call } from './program.js';
import * as store from './colourings.js';
import { t } from './words.js';

state.keepingColourings = 0;  // records of colourings on their way into the storage

let told = false;
function failed(err) {
  if (told) return;
  told = true;
  const why = (err && err.message) || String(err);
  console.error('pembol: colourings are not being kept: ' + why);
  say(t('This browser is not keeping your colourings (its storage is full, or turned off for this site). ' +
    'You can go on colouring; "Keep" saves a picture as a file.'), { bad: true, details: why });
}

// Hands every kept record to the program before it starts.
export async function restoreColourings() {
  let records;
  try {
    records = await store.all();
  } catch (err) {
    failed(err);
    return;
  }
  for (const r of records) {
    try {
      call('pembol_web_add_colouring', 'none', r.key, r.bytes, r.bytes.length);
    } catch (noRoom) {
      console.error('pembol: a kept colouring did not fit into the program: ' + r.key);
    }
  }
}

// The program made a record of a colouring.
let whenKept = [];
on('colouring', function (record) {
  state.keepingColourings += 1;
  store.keep(record.key, record.bytes).catch(failed).finally(function () {
    state.keepingColourings -= 1;
    if (state.keepingColourings > 0) return;
    const waiting = whenKept;
    whenKept = [];
    for (const resolve of waiting) resolve();
  });
});

// Resolves once every record the program has handed over is in the storage.
export function allKept() {
  if (state.keepingColourings === 0) return Promise.resolve();
  return new Promise(function (resolve) { whenKept.push(resolve); });
}

// Every kept colouring is forgotten, here and in the program; resolves to
// how many there were.
export async function forgetAll() {
  const n = await store.forget();
  call('pembol_web_forget_colourings', 'number');
  return n;
}

// The colouring kept under `key` is forgotten, here and in the program.
export async function forgetOne(key) {
  await store.remove(key);
  call('pembol_web_forget_colouring', 'none', key);
}
