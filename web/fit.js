// The screen's size on the page: the largest scale at which the whole
// screen (the protocol's, 640 x 480) fits beside the controls, with the controls below the
// screen or, on a wide window (a phone on its side), beside it, whichever
// leaves the screen larger. Pixels stay sharp at any scale: the canvas is
// drawn nearest-neighbour (image-rendering: pixelated), so each screen pixel
// is a block of device pixels of its own colour. "Whole pixels" keeps the
// scale to whole device pixels per screen pixel instead, every block alike.
'use strict';

import { canvas, state, screen } from './program.js';
import { control, controlsBar, foldMore } from './ui.js';

const WHOLE_KEY = 'pembol.wholePixels';
let whole = false;
try { whole = localStorage.getItem(WHOLE_KEY) === '1'; } catch (ignored) { /* no storage: the default */ }

function scaleFor(aw, ah) { return Math.max(0, Math.min(aw / screen().width, ah / screen().height)); }

// The layout ('below', or 'beside' in one or two columns) that gives the
// largest scale, each measured with the bar as it is laid out there. A
// layout whose bar does not hold all its controls and the message is not
// taken: every control stays inside the page.
// Folding the "more" group behind its button is taken only when it makes
// the screen larger.
const LAYOUTS = [
  { name: 'below', classes: [] },
  { name: 'below, folded', classes: ['folded'] },
  { name: 'beside', classes: ['beside'] },
  { name: 'beside-two', classes: ['beside', 'two'] },
  { name: 'beside, folded', classes: ['beside', 'folded'] },
];
function apply(layout) {
  document.body.classList.toggle('beside', layout.classes.includes('beside'));
  document.body.classList.toggle('two', layout.classes.includes('two'));
  foldMore(layout.classes.includes('folded'));
}
function best() {
  const bar = controlsBar();
  const vw = document.documentElement.clientWidth;
  const vh = document.documentElement.clientHeight;
  // Only a window wider than the screen has room beside it.
  const candidates = vw * screen().height > vh * screen().width ? LAYOUTS : LAYOUTS.slice(0, 2);
  let chosen = null;
  for (const layout of candidates) {
    apply(layout);
    const r = bar.getBoundingClientRect();
    const overflows = bar.scrollHeight > bar.clientHeight + 1;
    const scale = layout.classes.includes('beside') ? scaleFor(vw - r.width, vh) : scaleFor(vw, vh - r.height);
    if (chosen === null || (!overflows && (chosen.overflows || scale > chosen.scale * 1.01))) {
      chosen = { layout: layout, name: layout.name, scale: scale, overflows: overflows };
    }
  }
  apply(chosen.layout);
  const r = bar.getBoundingClientRect();
  document.body.style.setProperty('--bar-height', r.height + 'px');
  document.body.style.setProperty('--bar-width', r.width + 'px');
  return { layout: chosen.name, scale: chosen.scale };
}

export function fit() {
  const dpr = window.devicePixelRatio || 1;
  let { layout, scale } = best();
  const k = Math.floor(scale * dpr + 1e-6);
  if (whole && k >= 1) scale = k / dpr;
  canvas.style.width = (screen().width * scale) + 'px';
  canvas.style.height = (screen().height * scale) + 'px';
  state.scale = scale;
  state.layout = layout;
  document.body.classList.toggle('portrait', window.innerHeight > window.innerWidth);
}

let queued = false;
function fitSoon() {
  if (queued) return;
  queued = true;
  requestAnimationFrame(function () { queued = false; fit(); });
}

// "Whole pixels" switches whole pixels on and off.
const wholeButton = control('whole');
export function use(id) {
  if (id !== 'whole') return;
  whole = !whole;
  try { localStorage.setItem(WHOLE_KEY, whole ? '1' : '0'); } catch (ignored) { /* for this visit only */ }
  wholeButton.setAttribute('aria-pressed', String(whole));
  fit();
}
wholeButton.setAttribute('aria-pressed', String(whole));

window.addEventListener('resize', fit);
document.addEventListener('fullscreenchange', fit);
// The bar changes (a message, a control added): the screen makes room.
document.addEventListener('pembol-bar', fitSoon);
fit();
