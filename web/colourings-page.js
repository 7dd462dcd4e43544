// The colourings kept in this browser, on the page's side: the records the
// store (colourings.js) holds go to the program before it starts, the
// records the program makes go into the store, and "Forget colourings"
// empties it.
'use strict';

import { addControl, say } from './ui.js';
import { state, on } from './program.js';

const store = window.pembolColourings;
state.keepingColourings = 0;  // records of colourings on their way into the storage

let told = false;
function failed(err) {
  if (told) return;
  told = true;
  const why = (err && err.message) || String(err);
  console.error('pembol: colourings are not being kept: ' + why);
  say('colourings are not being kept: ' + why, { bad: true });
}

// Hands every kept record to the program before it starts.
export async function restoreColourings() {
  const Module = window.Module;
  let records;
  try {
    records = await store.all();
  } catch (err) {
    failed(err);
    return;
  }
  for (const r of records) {
    const keyPtr = Module._malloc(Module.lengthBytesUTF8(r.key) + 1);
    const dataPtr = Module._malloc(Math.max(1, r.bytes.length));
    if (keyPtr !== 0 && dataPtr !== 0) {
      Module.stringToUTF8(r.key, keyPtr, Module.lengthBytesUTF8(r.key) + 1);
      Module.HEAPU8.set(r.bytes, dataPtr);
      Module._pembol_web_add_colouring(keyPtr, dataPtr, r.bytes.length);
    }
    Module._free(keyPtr);
    Module._free(dataPtr);
  }
}

// The program made a record of a colouring.
export function keepColouring(key, bytes) {
  state.keepingColourings += 1;
  store.keep(key, bytes).catch(failed).finally(function () { state.keepingColourings -= 1; });
}

async function forget() {
  try {
    const n = await store.forget();
    window.Module._pembol_web_forget_colourings();
    say(n === 1 ? 'Forgot 1 colouring kept in this browser' : 'Forgot ' + n + ' colourings kept in this browser');
  } catch (err) {
    say('could not forget the colourings: ' + ((err && err.message) || err), { bad: true });
  }
}

// "Forget colourings", beside "My pictures".
export function addForgetControl() {
  addControl({ id: 'forget', label: 'Forget colourings', group: 'pictures',
    title: 'Forget the colourings this browser keeps of every picture',
    onClick: function () { on('ready', forget); } });
}
