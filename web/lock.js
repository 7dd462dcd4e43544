// "Lock for the classroom": the page keeps the colouring book in front of a
// class. Every control around the picture is hidden but one, Unlock, which
// unlocks only when held down for 3 seconds (its words count down while it
// is held); full screen is asked for where the browser allows it, and the
// program's own lock keeps a click on CIK from ending the book (a grown-up
// holds CIK down for 3 seconds for that). The lock is remembered, so that
// reloading the page does not undo it.
'use strict';

import { say } from './ui.js';
import { command, on, state } from './program.js';
import { t, tn, format, onLanguageChange } from './words.js';

const kStored = 'pembol-locked';
const HOLD_MS = 3000;
const unlockButton = document.getElementById('unlock');

export function locked() {
  return document.body.classList.contains('locked');
}

function remember(on) {
  try {
    if (on) localStorage.setItem(kStored, '1');
    else localStorage.removeItem(kStored);
  } catch {
    // Storage refused (a private window): the lock lasts this visit.
  }
}

function askFullScreen() {
  const el = document.documentElement;
  if (document.fullscreenElement || document.webkitFullscreenElement) return;
  if (el.requestFullscreen) el.requestFullscreen().catch(function () { /* refused: the page stays as it is */ });
  else if (el.webkitRequestFullscreen) el.webkitRequestFullscreen();
}

function setLocked(on) {
  document.body.classList.toggle('locked', on);
  unlockButton.hidden = !on;
  document.dispatchEvent(new Event('pembol-bar'));
}

export function lock() {
  setLocked(true);
  remember(true);
  if (state.running) command('lock_classroom');
  askFullScreen();
  say(t('Locked for the classroom: a grown-up unlocks the page by holding Unlock down for 3 seconds.'));
}

export function unlock() {
  setLocked(false);
  remember(false);
  if (state.running) command('unlock_classroom');
  say(t('The page is unlocked.'));
}

// The bar's "Lock for the classroom".
export function use(id) {
  if (id === 'lock') lock();
}

// Each start of the program is told of the lock (the program's own lock
// lasts through its restarts; a new page starts it unlocked).
on('start', function () {
  if (locked()) command('lock_classroom');
});

// ---- the hold that unlocks -------------------------------------------------------

let heldSince = 0;
let ticker = null;

function labelUnlock() {
  if (ticker === null) {
    unlockButton.textContent = t('Unlock: hold for 3 seconds');
    return;
  }
  const left = Math.max(1, Math.ceil((HOLD_MS - (Date.now() - heldSince)) / 1000));
  unlockButton.textContent = format(tn('Keep holding: %d second', 'Keep holding: %d seconds', left), left);
}

function letGo() {
  if (ticker === null) return;
  clearInterval(ticker);
  ticker = null;
  labelUnlock();
}

unlockButton.addEventListener('pointerdown', function (e) {
  e.preventDefault();
  if (ticker !== null) return;
  heldSince = Date.now();
  // Counted in steps small enough that the end comes within a tenth of a
  // second of the 3 seconds.
  ticker = setInterval(function () {
    if (Date.now() - heldSince >= HOLD_MS) {
      letGo();
      unlock();
    } else {
      labelUnlock();
    }
  }, 100);
  labelUnlock();
});
for (const end of ['pointerup', 'pointerleave', 'pointercancel']) unlockButton.addEventListener(end, letGo);
// A click alone (a tap, the keyboard's Enter) does not unlock.
unlockButton.addEventListener('click', function (e) { e.currentTarget.blur(); });
unlockButton.addEventListener('contextmenu', function (e) { e.preventDefault(); });
onLanguageChange(labelUnlock);

// A page locked before stays locked.
let stored = null;
try {
  stored = localStorage.getItem(kStored);
} catch {
  stored = null;
}
if (stored === '1') setLocked(true);
