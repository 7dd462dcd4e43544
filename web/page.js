// The page around the colouring book, put together: the program (program.js)
// on the canvas, the input for it (input.js), the screen's size (fit.js), the
// controls bar and the messages line (ui.js), the user's own pictures
// (pictures.js), the loading of the program's files (loader.js) and the
// service worker that keeps the site for offline use.
//
// A feature of the page lives in a module of its own and hooks in with:
//   import { addControl, say, clear, later } from './ui.js';
//   import { command, status, on, state } from './program.js';
// and, when the first screen does not need it, is loaded with later().
'use strict';

import { addControl, say, later } from './ui.js';
import { state, on, command, status, protocol, toggleFullscreen, moduleSettings } from './program.js';
import { resetInput } from './input.js';
import './fit.js';
import { takeFiles, restorePictures } from './pictures.js';
import { loadProgram } from './loader.js';
import { restoreColourings, keepColouring, addForgetControl } from './colourings-page.js';

// ---- take back, put back, keep --------------------------------------------------

// A button gives its command with no key: at a wait that is not a click
// wait it does nothing.
const undoButton = addControl({ id: 'undo', label: '\u21B6 Back', title: 'Take back (Ctrl+Z)', group: 'history',
  onClick: function () { command('undo'); } });
const redoButton = addControl({ id: 'redo', label: '\u21B7 Again', title: 'Put back (Ctrl+Y)', group: 'history',
  onClick: function () { command('redo'); } });
const keepButton = addControl({ id: 'keep', label: 'Keep', title: 'Keep the picture: download it as a PNG file',
  group: 'history', onClick: function () { command('keep'); } });
// What it does is print.js's.
const printButton = addControl({ id: 'print', label: 'Print', title: 'Print the picture (Ctrl+P)', group: 'history' });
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
on('wait', refreshHistory);
on('start', function () {
  resetInput();
  undoButton.disabled = redoButton.disabled = keepButton.disabled = printButton.disabled = true;
});
on('end', function () { undoButton.disabled = redoButton.disabled = keepButton.disabled = printButton.disabled = true; });

// ---- the user's own pictures --------------------------------------------------------

const picker = document.getElementById('pick');
addControl({ id: 'add', label: 'Add pictures', group: 'pictures',
  title: 'Add your own pictures (.sdf files); you can also drop them here',
  onClick: function () { picker.click(); } });
addControl({ id: 'mine-open', label: 'My pictures', group: 'pictures',
  title: 'The pictures you have added, to remove them',
  onClick: function () { later('mine.js').then(function (m) { return m.open(); }); } });
addForgetControl();
// A photo or an image made into a page (makepage.js, loaded when first asked for).
addControl({ id: 'make', label: 'Make a page', group: 'more',
  title: 'Make a page to colour from a photo of a drawing, or from an image',
  onClick: function () {
    later('makepage.js').then(function (m) { m.open(); }, function () {
      say('"Make a page" could not be loaded: there is no connection to the site', { bad: true });
    });
  } });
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

// ---- full screen -------------------------------------------------------------------

// While the program runs the button is its command like the key's; after
// its end the page switches by itself.
addControl({ id: 'full', label: 'Full screen', title: 'Full screen (F11)', group: 'screen', needsProgram: false,
  onClick: function () {
    if (state.running) command('toggle_full_screen');
    else toggleFullscreen();
  } });

state.say = function (text, bad) { say(text, { bad: !!bad }); };

// ---- the program --------------------------------------------------------------------

const settings = moduleSettings(function () { return Promise.all([restorePictures(), restoreColourings()]); });
settings.pembolPage.keepColouring = keepColouring;
loadProgram(settings);

// ---- the service worker and updates ---------------------------------------------------

// The worker is registered under its version (sw.js?v=VERSION), read from
// the site's sw.js fetched past every cache: a server that answers "not
// modified" by file date alone (a new version copied with old dates) would
// otherwise hide a new worker from the browser's own update check. A page
// open while a new version comes hears of it once the new worker has every
// file (see sw.js), and offers to reload.
if ('serviceWorker' in navigator && location.protocol !== 'file:') {
  const hadWorker = navigator.serviceWorker.controller !== null;
  navigator.serviceWorker.addEventListener('controllerchange', function () {
    if (!hadWorker) return;
    document.body.dataset.update = 'ready';
    say('A new version of the colouring book is here.', {
      action: { label: 'Reload', onClick: function () { location.reload(); } } });
  });
  const registerWorker = async function () {
    let version = null;
    try {
      const response = await fetch('sw.js', { cache: 'no-store' });
      if (response.ok) version = ((await response.text()).match(/const VERSION = '([0-9A-Za-z-]+)'/) || [])[1] || null;
    } catch (offline) { /* the kept version runs */ }
    if (version === null) return;
    await navigator.serviceWorker.register('sw.js?v=' + version);
  };
  window.addEventListener('load', function () {
    registerWorker().catch(function () { /* works online all the same */ });
    // A page left open for days looks again whenever it is shown.
    document.addEventListener('visibilitychange', function () {
      if (document.visibilityState === 'visible') registerWorker().catch(function () {});
    });
  });
}
