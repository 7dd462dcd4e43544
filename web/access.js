// Clicking without a mouse on the page: the way of clicking (the mouse, the
// program's keyboard mode, or one switch at a speed), chosen in the bar and
// kept in the browser for the next visit; and, since a page cannot move the
// user's pointer, a pointer drawn over the canvas (never into the frame) where
// the program placed it, with the sweeping line while one switch scans.
'use strict';

import { control } from './ui.js';
import { state, on, protocol, screen, setInput } from './program.js';

const KEY = 'pembol.input';
const select = control('input');

function stored() {
  let value = null;
  try { value = window.localStorage.getItem(KEY); } catch (ignored) { /* no storage: the mouse */ }
  return Array.from(select.options).some(function (o) { return o.value === value; }) ? value : 'mouse';
}
let choice = stored();
select.value = choice;

// The way of clicking by the protocol's names: 'mouse', 'keyboard' or 'scan', and the scanning speed.
function input() { return choice.startsWith('scan-') ? 'scan' : choice; }
function speed() { return choice.startsWith('scan-') ? choice.slice(5) : 'medium'; }
export function scanning() { return choice.startsWith('scan-'); }
setInput(input(), speed(), false);

// The list in the bar changed.
export function use(id, event) {
  choice = event.target.value;
  try { window.localStorage.setItem(KEY, choice); } catch (ignored) { /* kept for this visit only */ }
  setInput(input(), speed(), true);
  draw();
}

// The drawn pointer and the sweeping line, over the canvas.
const stage = document.getElementById('stage');
const canvas = document.getElementById('screen');
const mark = document.createElement('div');
mark.id = 'pointer';
mark.hidden = true;
const line = document.createElement('div');
line.id = 'sweep';
line.hidden = true;
stage.appendChild(line);
stage.appendChild(mark);

let at = null;        // where the program placed its pointer; the screen's middle until it does
let shown = false;    // the program shows its pointer
let phase = -1;       // the scanning phase (the protocol's scanPhases), -1 off

function keyboardMode() { return choice !== 'mouse'; }

function draw() {
  const on = keyboardMode() && shown;
  mark.hidden = !on;
  if (!on) { line.hidden = true; return; }
  const phases = protocol().scanPhases;
  line.hidden = phase < 0 || phase === phases.onPoint;
  const { width, height } = screen();
  const p = at || { x: width / 2, y: height / 2 };
  const w = canvas.clientWidth;
  const h = canvas.clientHeight;
  const x = canvas.offsetLeft + (p.x + 0.5) * w / width;
  const y = canvas.offsetTop + (p.y + 0.5) * h / height;
  mark.style.left = x + 'px';
  mark.style.top = y + 'px';
  mark.classList.toggle('still', phase === phases.onPoint);
  if (line.hidden) return;
  // Across, a line from top to bottom moves sideways; then one from side to side moves up and down.
  if (phase === phases.across) {
    line.style.left = x + 'px';
    line.style.top = canvas.offsetTop + 'px';
    line.style.width = '';
    line.style.height = h + 'px';
    line.className = 'across';
  } else {
    line.style.left = canvas.offsetLeft + 'px';
    line.style.top = y + 'px';
    line.style.width = w + 'px';
    line.style.height = '';
    line.className = 'up-down';
  }
}
window.addEventListener('resize', draw);
document.addEventListener('fullscreenchange', draw);

// The program placed its pointer at screen pixel (x, y).
on('pointer', function (p) {
  at = { x: p.x, y: p.y };
  phase = p.phase;
  draw();
});
// The program has gone to sleep: the sweep's line shows the phase a press left.
on('asleep', function (scanPhase) {
  if (!scanning() || scanPhase === phase) return;
  phase = scanPhase;
  draw();
});
on('cursor', function (visible) {
  shown = visible;
  draw();
});

// What a test or a curious person can look at: where the drawn pointer's
// middle is on the page, or null when it is not drawn.
state.access = {
  drawnAt: function () {
    if (mark.hidden) return null;
    const r = mark.getBoundingClientRect();
    return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
  },
};
