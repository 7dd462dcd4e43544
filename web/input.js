// Input on the page for the program: the pointer (mouse, pen and touch) on
// the screen as the mouse driver's presses and moves, and keys as BIOS key
// codes or as the commands of the key table.
'use strict';

import { canvas, state, push, protocol, screen, call, status } from './program.js';
import { userActed } from './ui.js';
import { scanning } from './access.js';

let buttons = 0;      // the driver's button bits, as the page last reported them
let touchId = null;   // the finger that acts as the left button

// At each start: no button, finger or key held.
export function resetInput() {
  heldKey = 0;
  offScreen = 0;
  buttons = 0;
  touchId = null;
  dropPending();
  gesture = false;
  fingers.clear();
}

// ---- pointer: mouse, pen and touch -------------------------------------------

function toScreen(e) {
  const r = canvas.getBoundingClientRect();
  const { width: W, height: H } = screen();
  const x = Math.floor((e.clientX - r.left) * W / r.width);
  const y = Math.floor((e.clientY - r.top) * H / r.height);
  return { x: Math.min(W - 1, Math.max(0, x)), y: Math.min(H - 1, Math.max(0, y)), on: x >= 0 && x < W && y >= 0 && y < H };
}
// Buttons pressed off the screen (the pointer held by the canvas and taken
// out of it): no press at all, so that the black around the screen never
// acts as the button nearest to it; their release is none either.
let offScreen = 0;

function buttonBit(e) {
  // Touch and a pen's tip are the left button; a pen's barrel button is the right.
  const B = protocol().mouseButtons;
  if (e.button === 0) return B.left;
  if (e.button === 2) return B.right;
  return 0;
}

function atKeyWait() {
  return state.running && state.waiting && buttons === 0 && (status() & protocol().status.clickWait) === 0;
}

function sendButtons(e) {
  const p = toScreen(e);
  push({ kind: protocol().kinds.buttons, x: p.x, y: p.y, buttons: buttons, code: 0 });
}

// A finger's press waits a moment before it reaches the program: a second
// finger down meanwhile makes it a gesture of two fingers (a pinch), which
// fills nothing; so does every finger of it until all are lifted. A finger
// lifted before the moment is over is a tap: press and release at once.
const FINGER_WAIT_MS = 150;
let pending = null;          // the first finger's press, not yet given: { x, y, timer }
let gesture = false;         // two fingers are down or have been since the last lift of all
const fingers = new Set();   // the fingers on the screen

function press(e, p) {
  push({ kind: protocol().kinds.motion, x: p.x, y: p.y, buttons: 0, code: 0 });
  buttons |= buttonBit(e);
  push({ kind: protocol().kinds.buttons, x: p.x, y: p.y, buttons: buttons, code: 0 });
}
function givePending() {
  if (pending === null) return;
  clearTimeout(pending.timer);
  const p = pending;
  pending = null;
  press({ button: 0 }, p);
}
function dropPending() {
  if (pending !== null) clearTimeout(pending.timer);
  pending = null;
}

canvas.addEventListener('pointerdown', function (e) {
  e.preventDefault();
  userActed();
  if (!state.running) return;
  const P = protocol();
  if (e.pointerType === 'touch') {
    fingers.add(e.pointerId);
    if (fingers.size > 1) {
      // A second finger: a gesture. A press not yet given is never given.
      if (pending !== null) { dropPending(); touchId = null; }
      gesture = true;
      return;
    }
    if (gesture || touchId !== null) return;
  }
  const bit = buttonBit(e);
  if (bit === 0) return;
  if (atKeyWait()) {
    // The program waits for a key (after a message): on a tablet with no
    // keyboard, a tap or click on the screen is that key, the space bar.
    push({ kind: P.kinds.key, x: 0, y: 0, buttons: 0, code: P.keys.space });
    return;
  }
  try { canvas.setPointerCapture(e.pointerId); } catch (ignored) { /* pointer already gone */ }
  const p = toScreen(e);
  if (e.pointerType === 'touch') {
    touchId = e.pointerId;
    pending = { x: p.x, y: p.y, timer: setTimeout(givePending, FINGER_WAIT_MS) };
    return;
  }
  // Where the press happens first, then the press there.
  press(e, p);
});

function release(e) {
  if (e.pointerType === 'touch') {
    fingers.delete(e.pointerId);
    if (fingers.size === 0) gesture = false;
    if (e.pointerId !== touchId) return;
    touchId = null;
    if (!state.running) { dropPending(); return; }
    if (pending !== null) {
      if (e.type === 'pointercancel') { dropPending(); return; }
      givePending();  // a tap
    }
  }
  if (!state.running) return;
  const bit = e.type === 'pointerup' ? buttonBit(e) : buttons;
  if ((buttons & bit) === 0) return;
  buttons &= ~bit;
  sendButtons(e);
}
canvas.addEventListener('pointerup', function (e) { e.preventDefault(); release(e); });
canvas.addEventListener('pointercancel', release);
canvas.addEventListener('lostpointercapture', function (e) {
  if (state.running && e.pointerType !== 'touch' && buttons !== 0) { buttons = 0; sendButtons(e); }
});
canvas.addEventListener('pointermove', function (e) {
  if (!state.running) return;
  if (e.pointerType === 'touch' && e.pointerId !== touchId) return;
  // Before its press is given a finger's moves do not count: the press is
  // where the finger came down.
  if (pending !== null) return;
  const p = toScreen(e);
  // A button pressed or released without a pointerdown or pointerup of its own
  // (another button already held) arrives as a move with new buttons.
  // The DOM's bits (1 the primary, 2 the secondary) as the driver's.
  const B = protocol().mouseButtons;
  let now = (e.buttons & 1 ? B.left : 0) | (e.buttons & 2 ? B.right : 0);
  push({ kind: protocol().kinds.motion, x: p.x, y: p.y, buttons: 0, code: 0 });
  offScreen &= now;
  if (!p.on) offScreen |= now & ~buttons;
  now &= ~offScreen;
  if (e.pointerType === 'mouse' && e.button >= 0 && now !== buttons) {
    buttons = now;
    sendButtons(e);
  }
});
// With one switch, a tap anywhere around the screen is the switch too.
document.getElementById('stage').addEventListener('pointerdown', function (e) {
  if (e.target === canvas || !scanning() || !state.running) return;
  // Not on a sheet or a panel over the screen: their buttons are their own.
  if (e.target instanceof Element && e.target.closest('.sheet, .panel button')) return;
  e.preventDefault();
  push({ kind: protocol().kinds.buttons, x: 0, y: 0, buttons: protocol().mouseButtons.left, code: 0 });
  push({ kind: protocol().kinds.buttons, x: 0, y: 0, buttons: 0, code: 0 });
});

for (const type of ['contextmenu', 'dblclick', 'selectstart', 'dragstart']) {
  canvas.addEventListener(type, function (e) { e.preventDefault(); });
}
// No pinch zoom, no pull to refresh, no scrolling, anywhere on the page.
for (const type of ['touchmove', 'gesturestart', 'gesturechange']) {
  document.addEventListener(type, function (e) { e.preventDefault(); }, { passive: false });
}
canvas.addEventListener('touchstart', function (e) { e.preventDefault(); }, { passive: false });
// A trackpad's pinch arrives as a wheel with Ctrl: it does not zoom the page either.
canvas.addEventListener('wheel', function (e) { e.preventDefault(); }, { passive: false });

// ---- keys ----------------------------------------------------------------------

function modifiers(e) {
  const m = protocol().modifiers;
  return (e.shiftKey ? m.shift : 0) | (e.ctrlKey ? m.ctrl : 0) | (e.altKey ? m.alt : 0) |
    (e.getModifierState && e.getModifierState('CapsLock') ? m.capsLock : 0) |
    (e.getModifierState && e.getModifierState('NumLock') ? m.numLock : 0);
}
// The BIOS key code of the physical key (KeyboardEvent.code), 0 for none.
function biosKey(e) { return call('pembol_web_key', 'number', e.code || '', modifiers(e)); }
// The command of the key table that the key gives by its meaning
// (KeyboardEvent.key: Ctrl+Z is undo whatever the layout), or noCommand.
function keyCommand(e) { return call('pembol_web_key_command', 'number', e.key || '', modifiers(e)); }

// Every key let go is told (the program's keyboard repeats the key held
// last until then); the one held last is also let go when the page loses
// the focus, which brings no keyup.
let heldKey = 0;
function releaseKey(code) {
  if ((code >> 8) === (heldKey >> 8)) heldKey = 0;
  push({ kind: protocol().kinds.keyRelease, x: 0, y: 0, buttons: 0, code: code });
}
window.addEventListener('keyup', function (e) {
  if (!state.ready || !state.running) return;
  const code = biosKey(e);
  if (code !== 0) releaseKey(code);
});
window.addEventListener('blur', function () {
  if (state.ready && state.running && heldKey !== 0) releaseKey(heldKey);
});

window.addEventListener('keydown', function (e) {
  // Before the program runs, every key is the browser's.
  if (!state.ready || !state.running || e.metaKey) return;
  // Keys in a sheet over the screen (My pictures, ...) are the sheet's.
  if (e.target instanceof Element && e.target.closest('.sheet')) return;
  const P = protocol();
  userActed();
  const command = keyCommand(e);
  if (command !== P.noCommand) {
    e.preventDefault();
    if (!e.repeat) heldKey = biosKey(e);
    // The key's own code goes along for a wait that is not a click wait.
    push({ kind: P.kinds.command, x: 0, y: 0, buttons: 0, code: biosKey(e), command: command, repeat: e.repeat });
    return;
  }
  // Shortcuts with Ctrl or Alt stay the browser's.
  if (e.ctrlKey || e.altKey) return;
  const code = biosKey(e);
  if (code === 0) return;
  e.preventDefault();
  // The program's keyboard repeats a held key itself, at its own rate.
  if (e.repeat) return;
  heldKey = code;
  push({ kind: P.kinds.key, x: 0, y: 0, buttons: 0, code: code });
});
