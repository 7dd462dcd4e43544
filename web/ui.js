// The page's shared parts that every feature of the page hooks into: the
// controls bar (a feature adds its button with one call), the messages line
// (say and clear), and a loader for modules the first screen does not need.
'use strict';

const bar = document.getElementById('bar');
const controls = document.getElementById('controls');
const line = document.getElementById('status');

// ---- the controls bar ---------------------------------------------------------

// The bar's groups, in their order on the bar. A feature's control goes into
// one of them: "history" (Back, Again, Keep), "pictures" (Add pictures, My
// pictures), "more" (what features add: printing, settings, ...; folded into
// a panel behind "More" where the bar is short of room) and "screen" (Full
// screen, always last).
const GROUPS = ['history', 'pictures', 'more', 'screen'];
const groups = {};
for (const name of GROUPS) {
  const span = document.createElement('span');
  span.className = 'group';
  span.dataset.group = name;
  controls.appendChild(span);
  groups[name] = span;
}
// A control a plain script (access.js) put straight into the bar joins the
// "more" group.
for (const el of Array.from(bar.children)) {
  if (el !== controls && el !== line && el.tagName !== 'INPUT') groups.more.appendChild(el);
}

// Where the bar is short of room (fit.js decides), the "more" group folds
// into a panel that a "More" button opens; a press elsewhere or Esc closes it.
const moreButton = document.createElement('button');
moreButton.type = 'button';
moreButton.id = 'more-open';
moreButton.textContent = 'More\u2026';
moreButton.title = 'More controls and settings';
moreButton.setAttribute('aria-expanded', 'false');
groups.more.id = 'more';
moreButton.setAttribute('aria-controls', 'more');
controls.insertBefore(moreButton, groups.more);
function showMore(open) {
  document.body.classList.toggle('more-open', open);
  moreButton.setAttribute('aria-expanded', String(open));
}
moreButton.addEventListener('click', function (e) {
  e.currentTarget.blur();
  showMore(!document.body.classList.contains('more-open'));
});
document.addEventListener('pointerdown', function (e) {
  if (document.body.classList.contains('more-open') && !groups.more.contains(e.target) && e.target !== moreButton) showMore(false);
}, true);
document.addEventListener('keydown', function (e) {
  // Esc closes the panel and goes no further (not to the program).
  if (e.key === 'Escape' && document.body.classList.contains('more-open')) { e.stopPropagation(); showMore(false); }
});

// fit.js: whether the "more" group is folded into its panel.
export function foldMore(fold) {
  document.body.classList.toggle('folded', fold);
  if (!fold) showMore(false);
}

const programControls = new Set();
let programRuns = false;

// Adds a button to the bar and returns it.
//   id, label, title: the element's id, its visible text, its longer name
//     (a tooltip; the visible label is the accessible name);
//   group: one of GROUPS ("more" by default);
//   onClick(event): what it does; the button gives up the focus first, so
//     that keys go on reaching the program;
//   needsProgram: disabled while the program does not run (true by default).
export function addControl({ id, label, title = '', group = 'more', onClick, needsProgram = true }) {
  const button = document.createElement('button');
  button.type = 'button';
  if (id) button.id = id;
  button.textContent = label;
  if (title) button.title = title;
  button.addEventListener('click', function (e) {
    e.currentTarget.blur();
    if (onClick) onClick(e);
  });
  if (needsProgram) {
    programControls.add(button);
    button.disabled = !programRuns;
  }
  (groups[group] || groups.more).appendChild(button);
  barChanged();
  return button;
}

// The page tells the controls whether the program runs.
export function setProgramRuns(runs) {
  programRuns = runs;
  for (const button of programControls) button.disabled = !runs;
}

export function controlsBar() { return bar; }

// Tells the screen's fitting that the bar may have changed its size.
function barChanged() { document.dispatchEvent(new Event('pembol-bar')); }

// ---- the messages line -----------------------------------------------------------

// A message stays until the next one, until clear(), or until the user does
// something on the page once it has been up for a few seconds; an ordinary
// one also goes by itself after a while. A bad one (a refusal, a failure)
// stays until the user acts, so that it can be read in full. It wraps onto
// as many lines as it needs.
const READ_MS = 3000;
const ORDINARY_MS = 20000;
let shownAt = 0;
let goes = null;

// Puts text on the messages line; `bad` shows it as a failure; `action` adds
// a button to it ({ label, onClick }).
export function say(text, { bad = false, action = null } = {}) {
  line.textContent = '';
  line.appendChild(document.createTextNode(text));
  if (action) {
    const button = document.createElement('button');
    button.type = 'button';
    button.textContent = action.label;
    button.addEventListener('click', function (e) { e.currentTarget.blur(); action.onClick(e); });
    line.appendChild(document.createTextNode(' '));
    line.appendChild(button);
  }
  line.classList.toggle('bad', !!bad);
  shownAt = Date.now();
  if (goes !== null) clearTimeout(goes);
  goes = bad || action ? null : setTimeout(clear, ORDINARY_MS);
  barChanged();
}

export function clear() {
  if (goes !== null) clearTimeout(goes);
  goes = null;
  line.textContent = '';
  line.classList.remove('bad');
  barChanged();
}

export function message() { return line.textContent; }

// The user acted (a press on the screen, a key): a message read long enough goes.
export function userActed() {
  if (line.textContent !== '' && Date.now() - shownAt >= READ_MS && line.querySelector('button') === null) clear();
}

// ---- modules loaded when needed --------------------------------------------------

const loaded = {};

// Loads a module of the page (a file name under web/, such as "mine.js")
// once, when first asked for; resolves to the module.
export function later(file) {
  if (!loaded[file]) loaded[file] = import('./' + file);
  return loaded[file];
}
