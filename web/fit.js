// The screen's size on the page: the largest scale at which the whole
// screen (the protocol's, 640 x 480) fits beside the controls, with the
// controls below the screen or, on a wide window (a phone on its side),
// beside it, whichever leaves the screen larger; and whether turning the
// device would make it larger still (the hint to turn it). Pixels stay sharp
// at any scale: the canvas is drawn nearest-neighbour (image-rendering:
// pixelated), so each screen pixel is a block of device pixels of its own
// colour. "Whole pixels" keeps the scale to whole device pixels per screen
// pixel instead, every block alike.
'use strict';

import { canvas, state, screen } from './program.js';
import { control, controlsBar, foldMore } from './ui.js';

const WHOLE_KEY = 'pembol.wholePixels';
let whole = false;
try { whole = localStorage.getItem(WHOLE_KEY) === '1'; } catch (ignored) { /* no storage: the default */ }

function scaleFor(aw, ah) { return Math.max(0, Math.min(aw / screen().width, ah / screen().height)); }

// The layouts, each measured with the bar as it is laid out there: the bar
// below the screen, or on a window wider than the screen beside it in one
// or two columns of labelled controls, or as a narrow grid of icons (a phone
// on its side, where labels would leave the screen a quarter of what it
// could be). The "more" group folds behind its button where that makes the
// screen larger. A layout whose bar does not hold all its controls, or cuts
// a label, is not taken: every control stays inside the page and readable.
const LAYOUTS = [
  { name: 'below', classes: [] },
  { name: 'below, folded', classes: ['folded'] },
  { name: 'beside', classes: ['beside'] },
  { name: 'beside-two', classes: ['beside', 'two'] },
  { name: 'beside, folded', classes: ['beside', 'folded'] },
  { name: 'beside, icons', classes: ['beside', 'folded', 'icons'] },
];
// Labels are plainer than icons: the icons are taken only for a screen this
// much larger (in width) than the best labelled layout gives.
const ICONS_GAIN = 1.1;
// The hint to turn the device: only where turning gives a screen this much larger.
const TURN_GAIN = 1.15;
// A button whose label changes (Back, while a colouring waits) keeps the room
// of its longest label, so that the change moves nothing; unless that room
// would cost the screen more than this (a bar that would wrap onto another
// row for it), when the screen makes room at each change instead.
const STEADY_COST = 1.05;

const bar = controlsBar();
const controls = document.getElementById('controls');

// The controls of the grid of icons, in its order: the bar's buttons but
// the folded "more" group's.
function gridItems() {
  return Array.from(controls.querySelectorAll(':scope > button, :scope > .group:not(#more) > *'))
    .filter(function (el) { return !el.hidden; });
}

// The grid of icons as tall as `height` allows and no more columns than it
// needs, its rows shared out evenly.
function shapeGrid(height) {
  const style = getComputedStyle(document.body);
  const size = parseFloat(style.getPropertyValue('--icon-button')) || 44;
  const gap = parseFloat(style.getPropertyValue('--icon-gap')) || 0;
  const padding = 2 * (parseFloat(style.getPropertyValue('--icon-padding')) || 0);
  const n = Math.max(1, gridItems().length);
  const most = Math.max(1, Math.floor((height - padding + gap) / (size + gap)));
  const columns = Math.ceil(n / most);
  document.body.style.setProperty('--icon-rows', String(Math.ceil(n / columns)));
}

function apply(layout, height) {
  for (const name of ['beside', 'two', 'icons']) document.body.classList.toggle(name, layout.classes.includes(name));
  foldMore(layout.classes.includes('folded'));
  if (layout.classes.includes('icons')) shapeGrid(height);
}

// A control whose label does not fit in it. A list shows its chosen item
// only; it has to hold the longest, with room for its arrow.
const measurer = document.createElement('canvas').getContext('2d');
const LIST_ARROW = 24;
function listCut(select) {
  const style = getComputedStyle(select);
  measurer.font = style.font;
  const room = select.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight) - LIST_ARROW;
  return Array.from(select.options).some(function (o) { return measurer.measureText(o.textContent).width > room + 1; });
}
function cut() {
  for (const el of bar.querySelectorAll('button, select')) {
    if (el.offsetParent === null) continue;
    const over = el.scrollWidth > el.clientWidth + 1 || el.scrollHeight > el.clientHeight + 1;
    if (el.tagName === 'SELECT' ? listCut(el) : over) return true;
  }
  return false;
}

// The layout that gives the largest scale in a window of vw x vh CSS pixels;
// measured in the page's own window, or in the same one turned (the bar held
// to the turned window's width or height).
function best(vw, vh) {
  // Only a window wider than the screen has room beside it.
  const candidates = vw * screen().height > vh * screen().width ? LAYOUTS : LAYOUTS.slice(0, 2);
  let chosen = null;
  for (const layout of candidates) {
    apply(layout, vh);
    const beside = layout.classes.includes('beside');
    bar.style.width = beside ? '' : vw + 'px';
    bar.style.height = beside ? vh + 'px' : '';
    const r = bar.getBoundingClientRect();
    const fails = bar.scrollHeight > bar.clientHeight + 1 || cut();
    let scale = beside ? scaleFor(vw - r.width, vh) : scaleFor(vw, vh - r.height);
    const icons = layout.classes.includes('icons');
    const needed = chosen === null ? 0 : chosen.scale * (icons && !chosen.icons ? ICONS_GAIN : 1.01);
    if (chosen === null || (!fails && (chosen.fails || scale > needed))) {
      chosen = { layout: layout, name: layout.name, scale: scale, fails: fails, icons: icons };
    }
  }
  bar.style.width = '';
  bar.style.height = '';
  return chosen;
}

// Where the pointer is a finger, a device held the other way may show the
// screen larger: the hint to turn it shows only then.
const coarse = window.matchMedia ? window.matchMedia('(pointer: coarse)') : { matches: false };

// The best layout with the labels' room kept, or without it where keeping it costs too much.
function bestOf(vw, vh) {
  document.body.classList.add('steady');
  const steady = best(vw, vh);
  document.body.classList.remove('steady');
  const moving = best(vw, vh);
  const chosen = moving.scale > steady.scale * STEADY_COST ? moving : steady;
  document.body.classList.toggle('steady', chosen === steady);
  return chosen;
}

function layOut() {
  const vw = document.documentElement.clientWidth;
  const vh = document.documentElement.clientHeight;
  const turned = coarse.matches ? bestOf(vh, vw).scale : 0;
  const chosen = bestOf(vw, vh);
  apply(chosen.layout, vh);
  document.body.classList.toggle('turn-hint', turned > chosen.scale * TURN_GAIN);
  const r = bar.getBoundingClientRect();
  document.body.style.setProperty('--bar-height', r.height + 'px');
  document.body.style.setProperty('--bar-width', r.width + 'px');
  return { layout: chosen.name, scale: chosen.scale };
}

export function fit() {
  const dpr = window.devicePixelRatio || 1;
  let { layout, scale } = layOut();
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
// The bar's controls change: the screen makes room.
document.addEventListener('pembol-bar', fitSoon);
fit();
