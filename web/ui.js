// The page's shared parts that every feature of the page hooks into: the
// controls bar (built from the table of features, features.js), the messages
// line (say and clear), and the loading of the features' modules.
'use strict';

import { FEATURES } from './features.js';

const bar = document.getElementById('bar');
const controls = document.getElementById('controls');
const line = document.getElementById('status');

// ---- the controls bar ---------------------------------------------------------

// The bar's groups, in their order on the bar. A feature's control goes into
// one of them: "history" (Back, Again, Keep, Print), "pictures" (Add
// pictures, My pictures, Forget colourings), "more" (settings and "Make a
// page"; folded into a panel behind "More" where the bar is short of room)
// and "screen" (Full screen, always last).
const GROUPS = ['history', 'pictures', 'more', 'screen'];
const groups = {};
for (const name of GROUPS) {
  const span = document.createElement('span');
  span.className = 'group';
  span.dataset.group = name;
  controls.appendChild(span);
  groups[name] = span;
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
const made = {};

// Makes the control of one row of the table: a button, or a list to choose from.
function makeControl(feature) {
  const { id, label, title = '', group = 'more', choices = null, needsProgram = true } = feature;
  let control;
  if (choices !== null) {
    control = document.createElement('select');
    for (const [value, text] of choices) {
      const option = document.createElement('option');
      option.value = value;
      option.textContent = text;
      control.appendChild(option);
    }
    control.addEventListener('change', function (e) {
      control.blur();  // the keys are the program's again
      use(feature, e);
    });
  } else {
    control = document.createElement('button');
    control.type = 'button';
    control.textContent = label;
    // The button gives up the focus first, so that keys go on reaching the program.
    control.addEventListener('click', function (e) {
      e.currentTarget.blur();
      use(feature, e);
    });
  }
  control.id = id;
  if (title) control.title = title;
  if (needsProgram) {
    programControls.add(control);
    control.disabled = !programRuns;
  }
  (groups[group] || groups.more).appendChild(control);
  made[id] = control;
}
for (const feature of FEATURES) makeControl(feature);

// The control of the feature `id` (the table's id).
export function control(id) { return made[id]; }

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

// ---- the features' modules ------------------------------------------------------

const loading = {};  // file -> the promise of its module
const loaded = {};   // file -> the module, once there

// Loads a module of the page (a file name under web/, such as "mine.js")
// once, when first asked for; resolves to the module.
export function later(file) {
  if (!loading[file]) {
    loading[file] = import('./' + file);
    loading[file].then(function (m) { loaded[file] = m; }, function () { delete loading[file]; });
  }
  return loading[file];
}

// The page's wiring hands over the modules it loaded from the start, so that
// their controls act at once, in the same turn as the click.
export function provide(file, module) {
  loaded[file] = module;
  loading[file] = Promise.resolve(module);
}

// A control was used: its module does what it does, once loaded.
function use(feature, event) {
  const now = loaded[feature.module];
  if (now) { now.use(feature.id, event); return; }
  later(feature.module).then(function (m) { m.use(feature.id, event); }, function (err) {
    if (feature.unavailable) say(feature.unavailable, { bad: true });
    else console.error(err);
  });
}
