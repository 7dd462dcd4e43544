// The page around the colouring book: the canvas the browser backend draws on,
// the queue of input events it takes (already in the PC's terms: screen pixels,
// driver button bits, BIOS key codes), the waits, the user's own pictures kept
// in the browser's storage, the colourings kept there (colourings.js), full
// screen, and the end of the program with a button that starts it afresh.
'use strict';

(function () {
  const W = 640;
  const H = 480;
  // The numbers the program talks in, by name (kinds, commands, status,
  // modifiers, keys): the program hands them over once its code is loaded.
  let P = null;
  const MAX_QUEUE = 4096;
  const MAX_PICTURE_BYTES = 1 << 20;

  const canvas = document.getElementById('screen');
  const ctx = canvas.getContext('2d', { alpha: false });
  const image = ctx.createImageData(W, H);
  const bar = document.getElementById('bar');
  const statusLine = document.getElementById('status');
  const endPanel = document.getElementById('end');
  const endText = document.getElementById('end-text');
  const picker = document.getElementById('pick');

  // What a test or a curious person can look at: window.pembol.
  const state = {
    ready: false,      // the program's code and pictures are loaded
    running: false,    // the program runs (it may be waiting for input)
    waiting: false,    // the program is waiting for input right now
    presents: 0,       // frames put on the canvas
    exitCode: null,
    queue: [],
    keepingColourings: 0,  // records of colourings on their way into the storage
  };

  let waker = null;     // wakes the waiting program
  let wakeTimer = null; // ends a wait with a time limit (a held key's repeat, scanning)
  let buttons = 0;      // the driver's button bits, as the page last reported them
  let touchId = null;   // the finger that acts as the left button
  let savedStack = null;

  // ---- the input queue -------------------------------------------------------

  function push(event) {
    if (!state.running) return;
    const q = state.queue;
    const KIND_MOTION = P.kinds.motion;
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

  // How a click is made (access.js): the mouse, the program's keyboard mode, or one switch.
  const access = window.pembolAccess;

  // ---- pointer: mouse, pen and touch -------------------------------------------

  function toScreen(e) {
    const r = canvas.getBoundingClientRect();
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
    if (e.button === 0) return 1;
    if (e.button === 2) return 2;
    return 0;
  }

  function atKeyWait() {
    return state.running && state.waiting && buttons === 0 && (Module._pembol_web_status() & P.status.clickWait) === 0;
  }

  function sendButtons(e) {
    const p = toScreen(e);
    push({ kind: P.kinds.buttons, x: p.x, y: p.y, buttons: buttons, code: 0 });
  }

  canvas.addEventListener('pointerdown', function (e) {
    e.preventDefault();
    if (e.pointerType === 'touch') {
      if (touchId !== null) return;  // a second finger is no second button
      touchId = e.pointerId;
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
    // Where the press happens first, then the press there.
    push({ kind: P.kinds.motion, x: p.x, y: p.y, buttons: 0, code: 0 });
    buttons |= bit;
    sendButtons(e);
  });

  function release(e) {
    if (e.pointerType === 'touch') {
      if (e.pointerId !== touchId) return;
      touchId = null;
    }
    const bit = e.type === 'pointerup' ? buttonBit(e) : buttons;
    if ((buttons & bit) === 0) return;
    buttons &= ~bit;
    sendButtons(e);
  }
  canvas.addEventListener('pointerup', function (e) { e.preventDefault(); release(e); });
  canvas.addEventListener('pointercancel', release);
  canvas.addEventListener('lostpointercapture', function (e) {
    if (e.pointerType !== 'touch' && buttons !== 0) { buttons = 0; sendButtons(e); }
  });
  canvas.addEventListener('pointermove', function (e) {
    if (e.pointerType === 'touch' && e.pointerId !== touchId) return;
    // A button pressed or released without a pointerdown or pointerup of its own
    // (another button already held) arrives as a move with new buttons.
    let now = (e.buttons & 1 ? 1 : 0) | (e.buttons & 2 ? 2 : 0);
    const p = toScreen(e);
    push({ kind: P.kinds.motion, x: p.x, y: p.y, buttons: 0, code: 0 });
    offScreen &= now;
    if (!p.on) offScreen |= now & ~buttons;
    now &= ~offScreen;
    if (e.pointerType === 'mouse' && e.button >= 0 && now !== buttons) {
      buttons = now;
      sendButtons(e);
    }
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

  let keyName = 0;  // a small buffer in the program's memory for a key's name

  function modifiers(e) {
    const m = P.modifiers;
    return (e.shiftKey ? m.shift : 0) | (e.ctrlKey ? m.ctrl : 0) | (e.altKey ? m.alt : 0) |
      (e.getModifierState && e.getModifierState('CapsLock') ? m.capsLock : 0) |
      (e.getModifierState && e.getModifierState('NumLock') ? m.numLock : 0);
  }
  function askProgram(fn, text, mods) {
    if (keyName === 0) keyName = Module._malloc(64);
    Module.stringToUTF8(text || '', keyName, 64);
    return fn(keyName, mods);
  }
  // The BIOS key code of the physical key (KeyboardEvent.code), 0 for none.
  function biosKey(e) { return askProgram(Module._pembol_web_key, e.code, modifiers(e)); }
  // The command of the key table that the key gives by its meaning
  // (KeyboardEvent.key: Ctrl+Z is undo whatever the layout), or noCommand.
  function keyCommand(e) { return askProgram(Module._pembol_web_key_command, e.key, modifiers(e)); }

  // Every key let go is told (the program's keyboard repeats the key held
  // last until then); the one held last is also let go when the page loses
  // the focus, which brings no keyup.
  let heldKey = 0;
  function releaseKey(code) {
    if ((code >> 8) === (heldKey >> 8)) heldKey = 0;
    push({ kind: P.kinds.keyRelease, x: 0, y: 0, buttons: 0, code: code });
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

  // ---- full screen -----------------------------------------------------------------

  function inFullscreen() { return Boolean(document.fullscreenElement || document.webkitFullscreenElement); }
  function toggleFullscreen() {
    const el = document.documentElement;
    if (inFullscreen()) {
      (document.exitFullscreen || document.webkitExitFullscreen).call(document);
    } else if (el.requestFullscreen) {
      el.requestFullscreen().catch(function () { /* refused: stays as it is */ });
    } else if (el.webkitRequestFullscreen) {
      el.webkitRequestFullscreen();
    }
  }
  // While the program runs the button is its command like the key's; after
  // its end the page switches by itself.
  document.getElementById('full').addEventListener('click', function (e) {
    e.currentTarget.blur();
    if (state.running) push({ kind: P.kinds.command, x: 0, y: 0, buttons: 0, code: 0, command: P.commands.toggle_full_screen });
    else toggleFullscreen();
  });

  // ---- scaling -----------------------------------------------------------------------

  // The largest whole number of device pixels per screen pixel that fits;
  // below one, the screen shrinks to fit rather than being cut.
  function fit() {
    const dpr = window.devicePixelRatio || 1;
    const aw = window.innerWidth;
    const ah = Math.max(1, window.innerHeight - bar.offsetHeight);
    const k = Math.floor(Math.min(aw * dpr / W, ah * dpr / H) + 1e-6);
    const scale = k >= 1 ? k / dpr : Math.min(aw / W, ah / H);
    canvas.style.width = (W * scale) + 'px';
    canvas.style.height = (H * scale) + 'px';
    state.scale = scale;
  }
  window.addEventListener('resize', fit);
  document.addEventListener('fullscreenchange', fit);
  fit();

  // ---- status line -------------------------------------------------------------------

  function say(text, bad) {
    statusLine.textContent = text;
    statusLine.classList.toggle('bad', !!bad);
    statusLine.title = text;
  }

  // ---- the user's own pictures --------------------------------------------------------

  const store = (function () {
    let opened = null;
    function db() {
      if (opened === null) {
        opened = new Promise(function (resolve, reject) {
          if (!window.indexedDB) { reject(new Error('no storage in this browser')); return; }
          const req = indexedDB.open('pembol', 1);
          req.onupgradeneeded = function () { req.result.createObjectStore('pictures', { keyPath: 'name' }); };
          req.onsuccess = function () { resolve(req.result); };
          req.onerror = function () { reject(req.error); };
        });
      }
      return opened;
    }
    function run(mode, work) {
      return db().then(function (d) {
        return new Promise(function (resolve, reject) {
          const tx = d.transaction('pictures', mode);
          const result = work(tx.objectStore('pictures'));
          tx.oncomplete = function () { resolve(result.result); };
          tx.onerror = function () { reject(tx.error); };
          tx.onabort = function () { reject(tx.error); };
        });
      });
    }
    return {
      all: function () { return run('readonly', function (s) { return s.getAll(); }); },
      put: function (record) { return run('readwrite', function (s) { return s.put(record); }); },
      remove: function (name) { return run('readwrite', function (s) { return s.delete(name); }); },
    };
  })();

  // Hands a file's bytes to the program's side, which checks the picture and
  // puts it into the folder, under a new name when its own is taken.
  // Returns { ok, name, reason }.
  function addToFolder(name, bytes) {
    const size = Module.lengthBytesUTF8(name) + 1;
    const namePtr = Module._malloc(size);
    const dataPtr = Module._malloc(Math.max(1, bytes.length));
    if (namePtr === 0 || dataPtr === 0) {
      Module._free(namePtr);
      Module._free(dataPtr);
      return { ok: false, reason: 'there is no room for it' };
    }
    Module.stringToUTF8(name, namePtr, size);
    Module.HEAPU8.set(bytes, dataPtr);
    const answer = Module.UTF8ToString(Module._pembol_web_add_picture(namePtr, dataPtr, bytes.length));
    Module._free(namePtr);
    Module._free(dataPtr);
    const space = answer.indexOf(' ');
    const word = answer.slice(0, space);
    const rest = answer.slice(space + 1);
    return word === 'ok' ? { ok: true, name: rest } : { ok: false, reason: rest };
  }

  let added = 0;
  async function takeFiles(files) {
    const lines = [];
    let bad = false;
    for (const file of files) {
      let result;
      if (file.size > MAX_PICTURE_BYTES) {
        result = { ok: false, reason: 'it is too large to be a picture' };
      } else {
        const bytes = new Uint8Array(await file.arrayBuffer());
        result = addToFolder(file.name, bytes);
        if (result.ok) {
          try {
            await store.put({ name: result.name, bytes: bytes, added: Date.now() + (added++) });
          } catch (err) {
            lines.push(file.name + ': added for now, but this browser does not keep it');
            bad = true;
            continue;
          }
        }
      }
      if (!result.ok) {
        lines.push(file.name + ': not added: ' + result.reason);
        bad = true;
      } else if (result.name !== file.name) {
        lines.push(file.name + ' is already in the folder: added as ' + result.name);
      } else {
        lines.push(file.name + ': added');
      }
    }
    if (lines.length > 0) say(lines.join('; '), bad);
  }

  // The pictures kept from earlier visits go back into the folder first.
  async function restorePictures() {
    let records;
    try {
      records = await store.all();
    } catch (err) {
      return;
    }
    records.sort(function (a, b) { return a.added - b.added; });
    for (const record of records) {
      const bytes = record.bytes instanceof Uint8Array ? record.bytes : new Uint8Array(record.bytes);
      const result = addToFolder(record.name, bytes);
      if (result.ok && result.name !== record.name) {
        // A picture of the site now has this name: the kept one moves aside.
        try {
          await store.remove(record.name);
          await store.put({ name: result.name, bytes: bytes, added: record.added });
        } catch (ignored) { /* kept under its old name, renamed again next time */ }
      }
    }
  }

  document.getElementById('add').addEventListener('click', function (e) {
    e.currentTarget.blur();
    picker.click();
  });
  picker.addEventListener('change', function () {
    const files = Array.from(picker.files || []);
    picker.value = '';
    whenReady(function () { takeFiles(files); });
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
    whenReady(function () { takeFiles(files); });
  });

  const readyWaiters = [];
  function whenReady(work) {
    if (state.ready) work(); else readyWaiters.push(work);
  }

  // ---- take back, put back, keep --------------------------------------------------

  const undoButton = document.getElementById('undo');
  const redoButton = document.getElementById('redo');
  const keepButton = document.getElementById('keep');
  const printButton = document.getElementById('print');
  const undoLabel = undoButton.innerHTML;
  function refreshHistory() {
    const can = state.running && state.waiting ? Module._pembol_web_status() : 0;
    // A kept colouring waits for the first take-back: the button says so.
    const waiting = (can & P.status.colouringWaiting) !== 0;
    undoButton.innerHTML = waiting ? '&#x21B6; Back to your colouring' : undoLabel;
    undoButton.title = waiting ? 'Bring back your colouring (Ctrl+Z)' : 'Take back (Ctrl+Z)';
    undoButton.disabled = (can & P.status.undo) === 0;
    redoButton.disabled = (can & P.status.redo) === 0;
    keepButton.disabled = (can & P.status.keep) === 0;
    printButton.disabled = keepButton.disabled;  // the same screen, the same picture
  }
  let refreshQueued = false;
  // Once the program has gone to sleep: the program's code runs again only then.
  function refreshSoon() {
    if (refreshQueued) return;
    refreshQueued = true;
    Promise.resolve().then(function () { refreshQueued = false; refreshHistory(); });
  }
  // A button gives its command with no key: at a wait that is not a click
  // wait it does nothing.
  function commandButton(button, name) {
    button.addEventListener('click', function (e) {
      e.currentTarget.blur();
      push({ kind: P.kinds.command, x: 0, y: 0, buttons: 0, code: 0, command: P.commands[name] });
    });
  }
  commandButton(undoButton, 'undo');
  commandButton(redoButton, 'redo');
  commandButton(keepButton, 'keep');

  // ---- the colourings kept in this browser (colourings.js) --------------------------

  const colourings = (function () {
    const store = window.pembolColourings;
    let told = false;
    function failed(err) {
      if (told) return;
      told = true;
      const why = (err && err.message) || String(err);
      console.error('pembol: colourings are not being kept: ' + why);
      say('colourings are not being kept: ' + why, true);
    }
    return {
      // Hands every kept record to the program before it starts.
      restore: async function () {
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
      },
      keep: function (key, bytes) {
        state.keepingColourings += 1;
        store.keep(key, bytes).catch(failed).finally(function () { state.keepingColourings -= 1; });
      },
      forget: async function () {
        try {
          const n = await store.forget();
          Module._pembol_web_forget_colourings();
          say(n === 1 ? 'Forgot 1 colouring kept in this browser' : 'Forgot ' + n + ' colourings kept in this browser');
        } catch (err) {
          say('could not forget the colourings: ' + ((err && err.message) || err), true);
        }
      },
    };
  })();
  document.getElementById('forget').addEventListener('click', function (e) {
    e.currentTarget.blur();
    whenReady(function () { colourings.forget(); });
  });

  // ---- the program's start and end --------------------------------------------------

  const endings = {
    0: 'The colouring book has ended',
    1: 'The colouring book could not start its screen',
    255: 'A picture could not be opened',
  };

  function start() {
    endPanel.hidden = true;
    document.body.classList.remove('ended');
    delete document.body.dataset.exitCode;
    state.exitCode = null;
    state.queue.length = 0;
    buttons = 0;
    touchId = null;
    heldKey = 0;
    state.running = true;
    state.starts = (state.starts || 0) + 1;
    if (!Module._pembol_web_set_input(P.inputs[access.input()], P.speeds[access.speed()])) {
      console.error('pembol: the input setting was refused');
    }
    // The program's stack starts where it started the first time: an ending
    // gives up the stack of the run that ended.
    if (savedStack === null) savedStack = Module.stackSave(); else Module.stackRestore(savedStack);
    let run;
    try {
      run = Module.ccall('pembol_web_run', null, [], [], { async: true });
    } catch (e) {
      run = Promise.reject(e);
    }
    Promise.resolve(run).catch(function (e) {
      if (e === 'unwind' || (e && e.name === 'ExitStatus')) return;
      console.error(e);
      if (state.running) page.ended(255);
    });
  }

  // A new way of clicking: the program starts afresh with it at once when
  // nothing would be lost (nothing coloured yet); otherwise at its next start.
  let restartAfterEnd = false;
  access.onChange(function () {
    if (!state.running) return;
    const status = state.waiting ? Module._pembol_web_status() : 0;
    if ((status & P.status.clickWait) !== 0 && (status & P.status.undo) === 0) {
      restartAfterEnd = true;
      push({ kind: P.kinds.quit, x: 0, y: 0, buttons: 0, code: 0 });
    } else {
      say('The new way of clicking starts when the book starts again (after CIK, or on the next visit).', false);
    }
  });
  // With one switch, a tap anywhere around the screen is the switch too.
  document.getElementById('stage').addEventListener('pointerdown', function (e) {
    if (e.target === canvas || !access.scanning() || !state.running) return;
    e.preventDefault();
    push({ kind: P.kinds.buttons, x: 0, y: 0, buttons: 1, code: 0 });
    push({ kind: P.kinds.buttons, x: 0, y: 0, buttons: 0, code: 0 });
  });

  document.getElementById('restart').addEventListener('click', function (e) {
    e.currentTarget.blur();
    start();
  });

  // ---- what the browser backend calls --------------------------------------------------

  const page = {
    open: function () { return canvas !== null && ctx !== null; },
    close: function () {},
    present: function (pixels) {
      image.data.set(pixels);
      ctx.putImageData(image, 0, 0);
      state.presents += 1;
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
      refreshSoon();
      // Once the program sleeps: the sweep's line shows the phase a press left.
      if (access.scanning()) Promise.resolve().then(function () { access.refresh(Module._pembol_web_scan_phase()); });
    },
    cursor: function (visible) {
      canvas.style.cursor = visible ? 'default' : 'none';
      access.visible(visible);
    },
    pointer: function (x, y) {
      state.pointer = { x: x, y: y };
      access.pointer(x, y, Module._pembol_web_scan_phase());
    },
    ended: function (code) {
      state.running = false;
      state.waiting = false;
      waker = null;
      if (wakeTimer !== null) { clearTimeout(wakeTimer); wakeTimer = null; }
      access.visible(false);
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
      undoButton.disabled = redoButton.disabled = keepButton.disabled = printButton.disabled = true;
    },
    notice: function (text) { say(text, false); },
    fullScreen: inFullscreen,
    toggleFullScreen: toggleFullscreen,
    leaveFullScreen: function () {
      if (document.fullscreenElement) document.exitFullscreen().catch(function () {});
    },
    refused: function (text) { console.error('pembol: ' + text); },
    keepColouring: function (key, bytes) { colourings.keep(key, bytes); },
    download: function (name, bytes) {
      const url = URL.createObjectURL(new Blob([bytes], { type: 'image/png' }));
      const a = document.createElement('a');
      a.href = url;
      a.download = name;
      document.body.appendChild(a);
      a.click();
      a.remove();
      setTimeout(function () { URL.revokeObjectURL(url); }, 60000);
    },
  };

  window.pembol = state;
  state.page = page;
  state.say = say;
  state.push = push;
  // The program's folder: each file's name and size.
  state.folder = function () {
    const files = {};
    for (const name of Module.FS.readdir('/pembol')) {
      if (name !== '.' && name !== '..') files[name] = Module.FS.stat('/pembol/' + name).size;
    }
    return files;
  };

  window.Module = {
    pembolPage: page,
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    onRuntimeInitialized: function () {
      P = JSON.parse(Module.UTF8ToString(Module._pembol_web_protocol()));
      state.protocol = P;
      state.ready = true;
      Promise.all([restorePictures(), colourings.restore()]).then(function () {
        start();
        while (readyWaiters.length > 0) readyWaiters.shift()();
      });
    },
  };

  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    window.addEventListener('load', function () {
      navigator.serviceWorker.register('sw.js').catch(function () { /* works online all the same */ });
    });
  }
})();
