// Take back, put back and keep on the bar: "Back", "Again" and "Keep" give
// their commands, the file a keep makes is downloaded (keep.js, loaded at the
// first keep), and the history's controls (Back, Again, Keep, Print) follow the program's
// status at each wait: what it can take back, put back and keep, and whether
// a kept colouring waits for the first take-back.
'use strict';

import { control, later, say } from './ui.js';
import { on, command, status, protocol } from './program.js';
import { resetInput } from './input.js';

// A button gives its command with no key: at a wait that is not a click
// wait it does nothing.
export function use(id) {
  if (id === 'undo') command('undo');
  else if (id === 'redo') command('redo');
  else if (id === 'keep') command('keep');
}

on('kept', function (file) {
  later('keep.js').then(function (keep) { keep.save(file.name, file.bytes); }, function () {
    say('The picture could not be kept: there is no connection to the site', { bad: true });
  });
});

const undoButton = control('undo');
const redoButton = control('redo');
const keepButton = control('keep');
const printButton = control('print');
const undoLabel = undoButton.textContent;
function refreshHistory() {
  const can = status();
  const S = protocol().status;
  // A kept colouring waits for the first take-back: the button says so.
  const waiting = (can & S.colouringWaiting) !== 0;
  undoButton.textContent = waiting ? '\u21B6 Back to your colouring' : undoLabel;
  undoButton.title = waiting ? 'Bring back your colouring (Ctrl+Z)' : 'Take back (Ctrl+Z)';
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
