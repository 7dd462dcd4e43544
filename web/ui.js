// The page's shared parts that every feature of the page hooks into: the
// controls bar (built from the table of features, features.js), the messages
// line (say and clear), and the loading of the features' modules.
'use strict';

import { FEATURES } from './features.js';
import { t, onLanguageChange, offeredLanguages, language, translatePage } from './words.js';

const bar = document.getElementById('bar');
const controls = document.getElementById('controls');
const line = document.getElementById('status');

// ---- the controls bar ---------------------------------------------------------

// The bar's groups, in their order on the bar. A feature's control goes into
// one of them: "history" (Back, Again, Keep, Print), "pictures" (Add
// pictures, My pictures, My colourings), "more" (settings and "Make a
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
function labelMore() {
  moreButton.textContent = t('More\u2026');
  moreButton.title = t('More controls and settings');
}
labelMore();
moreButton.dataset.icon = 'more';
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
// A control of the panel used, as a menu's item is chosen, closes it; so
// does a sheet opening (Make a page, My pictures, ...), which the panel
// would otherwise cover.
groups.more.addEventListener('click', function (e) {
  if (e.target.closest('button')) showMore(false);
});
groups.more.addEventListener('change', function () { showMore(false); });
new MutationObserver(function (changes) {
  for (const change of changes) {
    if (change.target.classList && change.target.classList.contains('sheet') && !change.target.hidden) showMore(false);
  }
}).observe(document.body, { subtree: true, attributes: true, attributeFilter: ['hidden'] });

// fit.js: whether the "more" group is folded into its panel. Fitting tries
// each layout in turn, so an open panel closes only when the layout it ends
// on is unfolded: a message coming or going leaves it open.
let unfoldChecked = false;
export function foldMore(fold) {
  document.body.classList.toggle('folded', fold);
  if (fold || unfoldChecked) return;
  unfoldChecked = true;
  queueMicrotask(function () {
    unfoldChecked = false;
    if (!document.body.classList.contains('folded')) showMore(false);
  });
}

const programControls = new Set();
let programRuns = false;
const made = {};

// The words of one row's control in the page's language: its label, its
// title and its choices (the languages each in its own words).
function labelControl(feature, control) {
  const { label, title = '', choices = null } = feature;
  if (title) control.title = t(title);
  if (choices === 'languages') {
    const offered = offeredLanguages();
    control.textContent = '';
    for (const code of Object.keys(offered)) {
      const option = document.createElement('option');
      option.value = code;
      option.lang = code;
      option.textContent = offered[code];
      control.appendChild(option);
    }
    control.value = language();
  } else if (choices !== null) {
    for (const option of control.options) option.textContent = t(choices.find((c) => c[0] === option.value)[1]);
  } else {
    control.textContent = t(label);
  }
}

// Makes the control of one row of the table: a button, or a list to choose from.
function makeControl(feature) {
  const { id, group = 'more', choices = null, needsProgram = true } = feature;
  let control;
  if (choices !== null) {
    control = document.createElement('select');
    for (const [value] of choices === 'languages' ? [] : choices) {
      const option = document.createElement('option');
      option.value = value;
      control.appendChild(option);
    }
    control.addEventListener('change', function (e) {
      control.blur();  // the keys are the program's again
      use(feature, e);
    });
  } else {
    control = document.createElement('button');
    control.type = 'button';
    if (feature.icon) control.dataset.icon = feature.icon;
    // The button gives up the focus first, so that keys go on reaching the program.
    control.addEventListener('click', function (e) {
      e.currentTarget.blur();
      use(feature, e);
    });
  }
  control.id = id;
  labelControl(feature, control);
  if (needsProgram) {
    programControls.add(control);
    control.disabled = !programRuns;
  }
  (groups[group] || groups.more).appendChild(control);
  made[id] = control;
}
for (const feature of FEATURES) makeControl(feature);

// A change of language puts every control's words, and the page's own, anew.
onLanguageChange(function () {
  labelMore();
  for (const feature of FEATURES) labelControl(feature, made[feature.id]);
  translatePage();
  barChanged();
});

// The control of the feature `id` (the table's id).
export function control(id) { return made[id]; }

// The page tells the controls whether the program runs.
export function setProgramRuns(runs) {
  programRuns = runs;
  for (const button of programControls) button.disabled = !runs;
}

export function controlsBar() { return bar; }

// A feature that changes the bar's controls tells the screen's fitting so.
export function barChanged() { document.dispatchEvent(new Event('pembol-bar')); }

// ---- the messages line -----------------------------------------------------------

// A message stays until the next one, until clear(), or until the user does
// something on the page once it has been up for a few seconds; an ordinary
// one also goes by itself after a while. A bad one (a refusal, a failure)
// stays until the user acts, so that it can be read in full. It wraps onto
// as many lines as it needs. The line lies over the screen's top edge
// (page.css), out of the layout: a message coming or going moves nothing
// under the child's finger, and a press goes through it to the screen.
const READ_MS = 3000;
const ORDINARY_MS = 20000;
let shownAt = 0;
let goes = null;

// Puts text on the messages line; `bad` shows it as a failure; `action` adds
// a button to it ({ label, onClick }); `details` adds what only some want to
// know (the exact fault, a program's own words) folded under "Details".
let said = null;  // the text of the message on the line
export function say(text, { bad = false, action = null, details = '' } = {}) {
  line.textContent = '';
  said = text;
  line.appendChild(document.createTextNode(text));
  if (details) {
    const more = document.createElement('details');
    const summary = document.createElement('summary');
    summary.textContent = t('Details');
    const body = document.createElement('span');
    body.className = 'details';
    body.textContent = details;
    more.append(summary, body);
    more.addEventListener('toggle', barChanged);
    line.appendChild(document.createTextNode(' '));
    line.appendChild(more);
  }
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
}

export function clear() {
  if (goes !== null) clearTimeout(goes);
  goes = null;
  said = null;
  line.textContent = '';
  line.classList.remove('bad');
}

export function message() { return line.textContent; }

// Clears the line if it still says `text` (a hint whose moment has passed).
export function unsay(text) { if (said === text) clear(); }

// The user acted (a press on the screen, a key): a message read long enough goes.
export function userActed() {
  if (line.textContent !== '' && Date.now() - shownAt >= READ_MS && line.querySelector('button, details') === null) clear();
}

// ---- the features' modules ------------------------------------------------------

const loading = {};  // file -> the promise of its module
const loaded = {};   // file -> the module, once there

// The modules that are loaded when first used, each by its own import() of
// its name as written (the site's one file of the page's modules holds
// them: scripts/web.sh).
const LATER = {
  'mine.js': function () { return import('./mine.js'); },
  'gallery.js': function () { return import('./gallery.js'); },
  'keep.js': function () { return import('./keep.js'); },
  'language.js': function () { return import('./language.js'); },
  'makepage.js': function () { return import('./makepage.js'); },
};

// Loads a module of the page (a file name under web/, such as "mine.js")
// once, when first asked for; resolves to the module.
export function later(file) {
  if (!loading[file]) {
    loading[file] = LATER[file] ? LATER[file]() : Promise.reject(new Error(file + ' is no module of the page'));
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
  later(feature.module).then(function (m) { m.use(feature.id, event); }, function (err) { console.error(err); });
}
