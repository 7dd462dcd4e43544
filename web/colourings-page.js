// The colourings kept in this browser, on the page's side: the records the
// store (colourings.js) holds go to the program before it starts, the
// records the program makes go into the store, and "Forget colourings"
// empties it.
'use strict';

import { say } from './ui.js';
import { state, on, call } from './program.js';
import * as store from './colourings.js';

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
on('colouring', function (record) {
  state.keepingColourings += 1;
  store.keep(record.key, record.bytes).catch(failed).finally(function () { state.keepingColourings -= 1; });
});

async function forget() {
  try {
    const n = await store.forget();
    call('pembol_web_forget_colourings', 'number');
    say(n === 1 ? 'Forgot 1 colouring kept in this browser' : 'Forgot ' + n + ' colourings kept in this browser');
  } catch (err) {
    say('could not forget the colourings: ' + ((err && err.message) || err), { bad: true });
  }
}

// "Forget colourings", beside "My pictures".
export function use(id) {
  if (id === 'forget') on('ready', forget);
}
