// "My colourings": every colouring this browser keeps, each as a small
// picture of it (drawn by the program from its record), its picture's title
// and when it was last coloured. Choosing one opens its picture with the
// colouring back; "Keep" and "Print" do so and then keep or print it;
// "Remove" forgets one colouring after a question, and forgetting them all
// asks a question only a grown-up answers. Loaded when first opened.
'use strict';

import { say } from './ui.js';
import { on, call, bytes, openColouring, command, state } from './program.js';
import * as store from './colourings.js';
import { forgetAll, forgetOne, allKept } from './colourings-page.js';
import { use as print } from './print.js';
import { t, tn, N_, format, translatePage, onLanguageChange } from './words.js';

// The words of the sheet, in one place: the catalogues' messages, in the
// page's language where they are shown.
const WORDS = {
  heading: N_('My colourings'),
  empty: N_('Nothing coloured yet. Every picture you colour is kept here.'),
  unreadable: N_('Your colourings cannot be shown: this browser keeps none just now.'),
  colour: N_('Colour it'),
  keep: N_('Keep'),
  print: N_('Print'),
  remove: N_('Remove'),
  close: N_('Close'),
  gone: N_('Its picture is no longer in the colouring book, so it cannot be opened.'),
  coloured: function (when) { return when === null ? '' : format(t('Coloured %s'), when); },
  removeQuestion: function (title) { return format(t('Remove your colouring of %s? It cannot be brought back.'), title); },
  removeYes: N_('Remove it'),
  removeNo: N_('Keep it'),
  removed: function (title) { return format(t('Your colouring of %s is removed.'), title); },
  notRemoved: N_('The colouring could not be removed: the browser\'s storage refused. Try again later.'),
  forgetAll: N_('Forget all colourings\u2026'),
  grownUp: function (n, a, b) {
    return format(tn('For a grown-up: this forgets the one colouring kept in this browser, for good.',
      'For a grown-up: this forgets all %d colourings kept in this browser, for good.', n), n) + ' ' +
      format(t('To go on, type the answer to %d + %d.'), a, b);
  },
  answer: N_('Answer'),
  forgetYes: N_('Forget them all'),
  cancel: N_('Cancel'),
  wrong: N_('That is not the answer, so nothing was forgotten.'),
  forgot: function (n) {
    return format(tn('The one kept colouring is forgotten.', 'All %d kept colourings are forgotten.', n), n);
  },
  notForgot: N_('The colourings could not be forgotten: the browser\'s storage refused. Try again later.'),
  notOpened: N_('That colouring could not be opened: its picture is no longer in the colouring book.'),
};

const sheet = document.createElement('div');
sheet.id = 'gallery';
sheet.className = 'sheet';
sheet.setAttribute('role', 'dialog');
sheet.dataset.tLabel = WORDS.heading;
sheet.hidden = true;
const heading = document.createElement('h2');
heading.dataset.t = WORDS.heading;
const empty = document.createElement('p');
empty.id = 'gallery-empty';
empty.hidden = true;
const list = document.createElement('ul');
list.id = 'gallery-list';
const question = document.createElement('div');
question.id = 'gallery-question';
question.hidden = true;
const footer = document.createElement('p');
footer.className = 'gallery-buttons';
const forgetButton = button(WORDS.forgetAll, 'gallery-forget', askForgetAll);
const closeButton = button(WORDS.close, 'gallery-close', close);
footer.append(forgetButton, closeButton);
sheet.append(heading, empty, list, question, footer);
document.getElementById('stage').appendChild(sheet);
translatePage(sheet);
onLanguageChange(function () { translatePage(sheet); if (!sheet.hidden && question.hidden) fill(); });
sheet.addEventListener('keydown', function (e) {
  if (e.key !== 'Escape') return;
  e.stopPropagation();
  if (!question.hidden) endQuestion(); else close();
});

function button(text, id, onClick) {
  const b = document.createElement('button');
  b.type = 'button';
  b.dataset.t = text;
  b.textContent = t(text);
  if (id) b.id = id;
  b.addEventListener('click', function (e) { onClick(e); });
  return b;
}

// When a colouring was last kept, in the user's own way of writing dates.
const dates = new Intl.DateTimeFormat(undefined, { dateStyle: 'medium', timeStyle: 'short' });

// What the program reads of a record: { ok, name, title, here, pixels, width, height }.
function view(record) {
  try {
    return JSON.parse(call('pembol_web_colouring_view', 'string', record.bytes, record.bytes.length));
  } catch (noRoom) {
    return { ok: false };
  }
}

// The small picture of a colouring, from the program's pixels.
function thumbnail(v, title) {
  const c = document.createElement('canvas');
  c.width = v.width;
  c.height = v.height;
  c.className = 'gallery-picture';
  c.setAttribute('role', 'img');
  c.setAttribute('aria-label', title);
  const image = new ImageData(new Uint8ClampedArray(bytes(v.pixels, v.width * v.height * 4).buffer), v.width, v.height);
  c.getContext('2d').putImageData(image, 0, 0);
  return c;
}

let shown = [];  // the colourings listed: [{ key, title, name, here }]

async function fill() {
  let records = [];
  await allKept();  // the last step coloured is listed too
  try {
    records = await store.listed();
  } catch (err) {
    empty.textContent = t(WORDS.unreadable);
    empty.hidden = false;
    list.textContent = '';
    forgetButton.disabled = true;
    return;
  }
  records.sort(function (a, b) { return (b.kept || 0) - (a.kept || 0); });
  list.textContent = '';
  shown = [];
  for (const record of records) {
    const v = view(record);
    if (!v.ok) continue;
    const entry = { key: record.key, title: v.title, name: v.name, here: v.here };
    shown.push(entry);
    const item = document.createElement('li');
    item.dataset.key = record.key;
    item.dataset.picture = v.name;
    const picture = v.here ? button('', null, function () { open(entry); }) : document.createElement('span');
    picture.className = 'gallery-open';
    picture.appendChild(thumbnail(v, v.title));
    if (v.here) picture.setAttribute('aria-label', t(WORDS.colour) + ': ' + v.title);
    const words = document.createElement('span');
    words.className = 'gallery-words';
    const title = document.createElement('strong');
    title.textContent = v.title;
    const when = document.createElement('span');
    when.className = 'gallery-when';
    when.textContent = WORDS.coloured(record.kept === null ? null : dates.format(new Date(record.kept)));
    words.append(title, when);
    if (!v.here) {
      const gone = document.createElement('span');
      gone.className = 'gallery-gone';
      gone.textContent = t(WORDS.gone);
      words.append(gone);
    }
    const actions = document.createElement('span');
    actions.className = 'gallery-actions';
    if (v.here) {
      actions.append(
        labelled(button(WORDS.colour, null, function () { open(entry); }), WORDS.colour, v.title),
        labelled(button(WORDS.keep, null, function () { open(entry, 'keep'); }), WORDS.keep, v.title),
        labelled(button(WORDS.print, null, function () { open(entry, 'print'); }), WORDS.print, v.title));
    }
    actions.append(labelled(button(WORDS.remove, null, function () { askRemove(entry); }), WORDS.remove, v.title));
    item.append(picture, words, actions);
    list.appendChild(item);
  }
  empty.textContent = t(WORDS.empty);
  empty.hidden = shown.length > 0;
  forgetButton.disabled = shown.length === 0;
}

function labelled(b, what, title) {
  b.setAttribute('aria-label', t(what) + ' ' + title);
  return b;
}

// Opens the colouring's picture with the colouring back, then keeps or prints it when asked.
async function open(entry, then = null) {
  close();
  const back = await openColouring(entry.name);
  if (!back) { say(t(WORDS.notOpened), { bad: true }); return; }
  if (then === 'keep') command('keep');
  else if (then === 'print') print('print');
}

// ---- the questions ----------------------------------------------------------------

function ask(parts) {
  question.textContent = '';
  question.append(...parts);
  question.hidden = false;
  list.hidden = true;
  footer.hidden = true;
}
function endQuestion() {
  question.hidden = true;
  question.textContent = '';
  list.hidden = false;
  footer.hidden = false;
}

function askRemove(entry) {
  const text = document.createElement('p');
  text.textContent = WORDS.removeQuestion(entry.title);
  const no = button(WORDS.removeNo, 'gallery-remove-no', endQuestion);
  const yes = button(WORDS.removeYes, 'gallery-remove-yes', async function () {
    yes.disabled = true;
    try {
      await forgetOne(entry.key);
      say(WORDS.removed(entry.title));
    } catch (err) {
      say(t(WORDS.notRemoved), { bad: true, details: (err && err.message) || String(err) });
    }
    endQuestion();
    await fill();
  });
  const row = document.createElement('p');
  row.className = 'gallery-buttons';
  row.append(no, yes);
  ask([text, row]);
  no.focus();
}

// A sum a child who taps does not answer by chance: two numbers of two digits.
function sum() {
  const a = 11 + Math.floor(Math.random() * 29);
  const b = 11 + Math.floor(Math.random() * 29);
  return { a: a, b: b, answer: a + b };
}

function askForgetAll() {
  const { a, b, answer } = sum();
  const text = document.createElement('p');
  text.id = 'gallery-grown-up';
  text.textContent = WORDS.grownUp(shown.length, a, b);
  const label = document.createElement('label');
  label.textContent = t(WORDS.answer) + ' ';
  const field = document.createElement('input');
  field.id = 'gallery-answer';
  field.type = 'text';
  field.inputMode = 'numeric';
  field.autocomplete = 'off';
  label.appendChild(field);
  const cancel = button(WORDS.cancel, 'gallery-forget-no', endQuestion);
  const yes = button(WORDS.forgetYes, 'gallery-forget-yes', async function () {
    if (field.value.trim() !== String(answer)) {
      say(t(WORDS.wrong));
      endQuestion();
      return;
    }
    yes.disabled = true;
    try {
      const n = await forgetAll();
      say(WORDS.forgot(n));
    } catch (err) {
      say(t(WORDS.notForgot), { bad: true, details: (err && err.message) || String(err) });
    }
    endQuestion();
    await fill();
  });
  field.addEventListener('keydown', function (e) { if (e.key === 'Enter') yes.click(); });
  const row = document.createElement('p');
  row.className = 'gallery-buttons';
  row.append(cancel, yes);
  ask([text, label, row]);
  // The question is read first, from the top, where the sheet is small.
  field.focus({ preventScroll: true });
  sheet.scrollTop = 0;
}

// ---- opening and closing ----------------------------------------------------------

export async function show() {
  await new Promise(function (resolve) { on('ready', resolve); });
  endQuestion();
  await fill();
  sheet.hidden = false;
  (shown.length > 0 ? list.querySelector('button') : closeButton).focus();
}

export function close() {
  sheet.hidden = true;
  endQuestion();
  if (document.activeElement && sheet.contains(document.activeElement)) document.activeElement.blur();
}

// "My colourings" opens the sheet.
export function use(id) {
  if (id === 'colourings') show();
}

// What a test or a curious person can look at: the colourings listed.
state.gallery = { listed: function () { return sheet.hidden ? null : shown.map(function (e) { return e.title; }); } };
