// Take back, put back and keep on the bar: "Back", "Again" and "Keep" give
// their commands, the file a keep makes is downloaded (keep.js, loaded at the
// first keep), and the history's controls (Back, Again, Keep, Print) follow the program's
// status at each wait: what it can take back, put back and keep, and whether
// a kept colouring waits for the first take-back.
'use strict';

import { control, later, say, unsay, barChanged } from './ui.js';
import { on, command, status, protocol, bringingColouringBack } from './program.js';
import { resetInput } from './input.js';
import { t, N_ } from './words.js';

// A button gives its command with no key: at a wait that is not a click
// wait it does nothing.
export function use(id) {
  if (id === 'undo') command('undo');
  else if (id === 'redo') command('redo');
  else if (id === 'keep') command('keep');
}

on('kept', function (file) {
  later('keep.js').then(function (keep) { keep.save(file.name, file.bytes); }, function (err) { console.error(err); });
});

// A fresh picture has its kept colouring waiting: said for the device, with
// no keyboard shortcut where there is only a touch screen, and gone once the
// colouring is back (or the picture is left).
const WAITING_TOUCH = N_('Your colouring of this picture is kept: tap "Back to your colouring" to bring it back.');
const WAITING_KEYS = N_('Your colouring of this picture is kept: "Back to your colouring" (or Ctrl+Z) brings it back.');
function touchOnly() { return window.matchMedia('(hover: none)').matches; }
let waitingHint = null;
on('colouringWaiting', function () {
  if (bringingColouringBack()) return;
  waitingHint = t(touchOnly() ? WAITING_TOUCH : WAITING_KEYS);
  say(waitingHint);
});

const undoButton = control('undo');
const redoButton = control('redo');
const keepButton = control('keep');
const printButton = control('print');
// The button keeps the room of its longer label where the bar can spare it
// (fit.js), so that its change moves nothing; elsewhere the screen makes room.
function keepRoom() {
  const longest = t('\u21B6 Back to your colouring');
  if (undoButton.dataset.longest === longest) return;
  undoButton.dataset.longest = longest;
  barChanged();
}
keepRoom();
function refreshHistory() {
  const can = status();
  const S = protocol().status;
  // A kept colouring waits for the first take-back: the button says so.
  const waiting = (can & S.colouringWaiting) !== 0;
  const label = waiting ? t('\u21B6 Back to your colouring') : t('\u21B6 Back');
  keepRoom();
  if (undoButton.textContent !== label) {
    undoButton.textContent = label;
    barChanged();
  }
  if (!waiting && waitingHint !== null) { unsay(waitingHint); waitingHint = null; }
  undoButton.title = waiting ? t('Bring back your colouring (Ctrl+Z)') : t('Take back (Ctrl+Z)');
  undoButton.disabled = (can & S.undo) === 0;
  redoButton.disabled = (can & S.redo) === 0;
  keepButton.disabled = (can & S.keep) === 0;
  printButton.disabled = keepButton.disabled;  // the same screen, the same picture
}
function disableAll() {
  undoButton.disabled = redoButton.disabled = keepButton.disabled = printButton.disabled = true;
}
on('wait', refreshHistory);
on('start', function () {
  resetInput();
  disableAll();
});
on('end', disableAll);
