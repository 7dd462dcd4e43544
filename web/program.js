// The colouring book's program on the page: the canvas the browser backend
// draws on, the queue of input events it takes (already in the PC's terms:
// screen pixels, driver button bits, BIOS key codes), its waits, its start,
// its end with a button that starts it afresh, and what features of the page
// use to talk to it (commands, its status, calls into it, being told of its
// start, its end and what it hands over).
'use strict';

import { say, clear, setProgramRuns } from './ui.js';
import { wrap } from './wasm.js';

const MAX_QUEUE = 4096;

export const canvas = document.getElementById('screen');
const ctx = canvas.getContext('2d', { alpha: false });
let image = null;
const endPanel = document.getElementById('end');
const endText = document.getElementById('end-text');

// The page's state, which a test looks at: the page publishes nothing on
// window itself, but hands it to a test's hook when one was put in before the
// page ran (tests/web/lib.mjs), as browsers' developer tools are hooked in.
export const state = {
  ready: false,      // the program's code and pictures are loaded
  running: false,    // the program runs (it may be waiting for input)
  waiting: false,    // the program is waiting for input right now
  presents: 0,       // frames put on the canvas
  exitCode: null,
  queue: [],
  protocol: null,
  module: null,      // the program's emscripten module, once loaded
};
if (typeof globalThis.__pembolTestHook === 'function') globalThis.__pembolTestHook(state);

// The numbers the program talks in, by name (kinds, commands, status,
// modifiers, keys): the program hands them over once its code is loaded.
export function protocol() { return state.protocol; }

// The program's screen in its pixels ({ width, height }): the protocol's once
// the program's code is loaded, the canvas's own size until then.
export function screen() {
  return state.protocol ? state.protocol.screen : { width: canvas.width, height: canvas.height };
}

// The program's functions (wasm.js): call(name, returns, ...args), e.g.
// call('pembol_web_status', 'number'); there once the code is loaded.
let program = null;
export function call(name, returns, ...args) { return program.call(name, returns, ...args); }
// The program's file system (emscripten's FS: its folder /pembol).
export function fs() { return program.module.FS; }

let waker = null;     // wakes the waiting program
let wakeTimer = null; // ends a wait with a time limit (a held key's repeat, scanning)
let savedStack = null;

// How a click is made (access.js sets it): the protocol's names of the way
// of input ('mouse', 'keyboard', 'scan') and of the scanning speed.
const input = { way: 'mouse', speed: 'medium' };

// ---- listeners: features hear of the program's turns -------------------------------

const listeners = { ready: [], start: [], end: [], wait: [], asleep: [], cursor: [], pointer: [], kept: [], colouring: [] };

// on(what, fn): 'ready' once the program's code is loaded (at once if it
// is), 'start' at each start, 'end' with the exit code, 'wait' each time the
// program has gone to sleep waiting for input, 'asleep' at once when it does
// with its scanning phase (the protocol's scanPhases) while one switch
// scans; 'cursor' with whether the program shows its pointer, 'pointer' with
// { x, y, phase } where the program placed it; 'kept' with { name, bytes }
// of a picture kept (a PNG file), 'colouring' with { key, bytes } of a
// record of a colouring.
export function on(what, fn) {
  if (what === 'ready' && state.ready) fn();
  else listeners[what].push(fn);
}
function tell(what, arg) {
  for (const fn of listeners[what].slice()) {
    try { fn(arg); } catch (e) { console.error(e); }
  }
}

// ---- the input queue ---------------------------------------------------------------

export function push(event) {
  if (!state.running) return;
  const q = state.queue;
  const KIND_MOTION = state.protocol.kinds.motion;
  const last = q.length > 0 ? q[q.length - 1] : null;
  if (event.kind === KIND_MOTION && last !== null && last.kind === KIND_MOTION) {
    q[q.length - 1] = event;  // only the newest position of a run of moves matters
  } else if (q.length < MAX_QUEUE) {
    q.push(event);
  } else if (event.kind !== KIND_MOTION) {
    // Full (the program has stopped taking input): presses and releases are
    // kept by dropping the oldest move, if any.
    const move = q.findIndex(function (e) { return e.kind === KIND_MOTION; });
    if (move >= 0) { q.splice(move, 1); q.push(event); }
  }
  wake();
}
state.push = push;

// Gives the program a command of the key table by its name ("undo", ...). At
// a wait that is not a click wait it does nothing.
export function command(name, code = 0) {
  const P = state.protocol;
  if (!P || !(name in P.commands)) return;
  push({ kind: P.kinds.command, x: 0, y: 0, buttons: 0, code: code, command: P.commands[name] });
}

// The program's status bits (protocol().status) while it waits, else 0.
export function status() {
  return state.running && state.waiting ? call('pembol_web_status', 'number') : 0;
}

// The program gets its turn once the page's handler has finished (a
// microtask), so that events arriving together are all queued first.
let wakeQueued = false;
function wake() {
  if (waker === null || wakeQueued) return;
  wakeQueued = true;
  Promise.resolve().then(function () {
    wakeQueued = false;
    if (waker === null) return;
    const w = waker;
    waker = null;
    if (wakeTimer !== null) { clearTimeout(wakeTimer); wakeTimer = null; }
    state.waiting = false;
    w();
  });
}

// ---- the program's start and end ------------------------------------------------------

const endings = {
  0: 'The colouring book has ended',
  1: 'The colouring book could not start its screen',
  255: 'A picture could not be opened',
};

export function start() {
  const Module = program.module;
  endPanel.hidden = true;
  document.body.classList.remove('ended');
  delete document.body.dataset.exitCode;
  clear();
  state.exitCode = null;
  state.queue.length = 0;
  state.running = true;
  state.starts = (state.starts || 0) + 1;
  setProgramRuns(true);
  tell('start');
  const P = state.protocol;
  if (!call('pembol_web_set_input', 'number', P.inputs[input.way], P.speeds[input.speed])) {
    console.error('pembol: the input setting was refused');
  }
  // The program's stack starts where it started the first time: an ending
  // gives up the stack of the run that ended.
  if (savedStack === null) savedStack = Module.stackSave(); else Module.stackRestore(savedStack);
  let run;
  try {
    run = program.callAsync('pembol_web_run');
  } catch (e) {
    run = Promise.reject(e);
  }
  Promise.resolve(run).catch(function (e) {
    if (e === 'unwind' || (e && e.name === 'ExitStatus')) return;
    console.error(e);
    if (state.running) page.ended(255);
  });
}

// A new way of clicking (`changed`: chosen now, not read from the last
// visit): the program starts afresh with it at once when nothing would be
// lost (nothing coloured yet); otherwise at its next start.
let restartAfterEnd = false;
export function setInput(way, speed, changed) {
  input.way = way;
  input.speed = speed;
  if (!changed || !state.running) return;
  const P = state.protocol;
  const now = status();
  if ((now & P.status.clickWait) !== 0 && (now & P.status.undo) === 0) {
    restartAfterEnd = true;
    push({ kind: P.kinds.quit, x: 0, y: 0, buttons: 0, code: 0 });
  } else {
    say('The new way of clicking starts when the book starts again (after CIK, or on the next visit).');
  }
}

document.getElementById('restart').addEventListener('click', function (e) {
  e.currentTarget.blur();
  start();
});

// ---- full screen ------------------------------------------------------------------------

function inFullscreen() { return Boolean(document.fullscreenElement || document.webkitFullscreenElement); }
export function toggleFullscreen() {
  const el = document.documentElement;
  if (inFullscreen()) {
    (document.exitFullscreen || document.webkitExitFullscreen).call(document);
  } else if (el.requestFullscreen) {
    el.requestFullscreen().catch(function () { /* refused: stays as it is */ });
  } else if (el.webkitRequestFullscreen) {
    el.webkitRequestFullscreen();
  }
}

// The "Full screen" control: while the program runs it is its command like
// the key's; after its end the page switches by itself.
export function use(id) {
  if (id !== 'full') return;
  if (state.running) command('toggle_full_screen');
  else toggleFullscreen();
}

// ---- what the browser backend calls ----------------------------------------------------

export const page = {
  open: function () { return canvas !== null && ctx !== null; },
  close: function () {},
  present: function (pixels) {
    if (image === null) image = ctx.createImageData(canvas.width, canvas.height);
    image.data.set(pixels);
    ctx.putImageData(image, 0, 0);
    state.presents += 1;
    // When the first frame came, after the start of the page's load (ms).
    if (state.firstFrame === undefined) state.firstFrame = performance.now();
  },
  take: function () { return state.queue.length > 0 ? state.queue.shift() : null; },
  // The program waits until the next input event. Its time limit is not
  // kept: on the page nothing but input can give the program something to
  // do, and without a timer an idle page runs no code at all.
  wait: function (ms, wakeUp) {
    if (state.queue.length > 0 || !state.running) { wakeUp(); return; }
    waker = wakeUp;
    state.waiting = true;
    if (ms >= 0) {
      wakeTimer = setTimeout(function () {
        wakeTimer = null;
        if (waker !== wakeUp) return;
        waker = null;
        state.waiting = false;
        wakeUp();
      }, ms);
    }
    waitSoon();
    if (input.way === 'scan') {
      Promise.resolve().then(function () { tell('asleep', call('pembol_web_scan_phase', 'number')); });
    }
  },
  cursor: function (visible) {
    canvas.style.cursor = visible ? 'default' : 'none';
    tell('cursor', visible);
  },
  pointer: function (x, y) {
    state.pointer = { x: x, y: y };
    tell('pointer', { x: x, y: y, phase: call('pembol_web_scan_phase', 'number') });
  },
  ended: function (code) {
    state.running = false;
    state.waiting = false;
    waker = null;
    if (wakeTimer !== null) { clearTimeout(wakeTimer); wakeTimer = null; }
    tell('cursor', false);
    if (restartAfterEnd) {
      // Ended only to start again with a new way of clicking.
      restartAfterEnd = false;
      state.queue.length = 0;
      setTimeout(start, 0);
      return;
    }
    state.queue.length = 0;
    state.exitCode = code;
    canvas.style.cursor = 'default';
    endText.textContent = (endings[code] || 'The colouring book has ended') + ' (exit code ' + code + ').';
    endPanel.hidden = false;
    document.body.classList.add('ended');
    document.body.dataset.exitCode = String(code);
    setProgramRuns(false);
    tell('end', code);
  },
  notice: function (text) { say(text); },
  fullScreen: inFullscreen,
  toggleFullScreen: toggleFullscreen,
  leaveFullScreen: function () {
    if (document.fullscreenElement) document.exitFullscreen().catch(function () {});
  },
  refused: function (text) { console.error('pembol: ' + text); },
  download: function (name, bytes) { tell('kept', { name: name, bytes: bytes }); },
  keepColouring: function (key, bytes) { tell('colouring', { key: key, bytes: bytes }); },
};
state.page = page;

// Features hear of a wait once the program has gone to sleep: the program's
// code runs again only then.
let waitQueued = false;
function waitSoon() {
  if (waitQueued) return;
  waitQueued = true;
  Promise.resolve().then(function () { waitQueued = false; tell('wait'); });
}

// The program's folder: each file's name and size.
state.folder = function () {
  const FS = fs();
  const files = {};
  for (const name of FS.readdir('/pembol')) {
    if (name !== '.' && name !== '..') files[name] = FS.stat('/pembol/' + name).size;
  }
  return files;
};

// The emscripten module's settings; loader.js hands it the program's files.
// `beforeStart` runs once the code is loaded, before the first start.
export function moduleSettings(beforeStart) {
  const settings = {
    pembolPage: page,
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    onRuntimeInitialized: function () {
      program = wrap(settings);
      state.module = settings;
      state.protocol = JSON.parse(call('pembol_web_protocol', 'string'));
      const { width, height } = state.protocol.screen;
      if (canvas.width !== width || canvas.height !== height) { canvas.width = width; canvas.height = height; }
      state.ready = true;
      Promise.resolve(beforeStart()).then(function () {
        start();
        tell('ready');
        listeners.ready.length = 0;
      });
    },
  };
  return settings;
}
