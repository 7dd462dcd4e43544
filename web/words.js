// The page's words in the user's language: the catalogues the site build
// makes from po/ (words.json lists the languages, words-NAME.json holds one),
// chosen by the browser's languages or by the page's Language setting
// (remembered in localStorage). Messages are written t('...') where they are
// used, tn('one', 'many', n) where a count chooses the form, and filled in by
// format(pattern, ...values) with the same %s / %d patterns as the C++ side;
// the page's HTML marks its words with data-t (text), data-t-title and
// data-t-label (aria-label) holding the English message. The program's own
// notices from C++ are looked up here too (Module.pembolWords).

import { fetchUnpacked, useWords } from './unpack.js';

const kStoredLanguage = 'pembol-language';

let languages = { en: 'English' };
let current = { language: 'en', plural: '(n != 1)', messages: {} };
let pluralRule = (n) => (n !== 1 ? 1 : 0);
let generation = 1;
const listeners = [];

// A plural rule of a catalogue's Plural-Forms, a C expression of n, as a
// function: numbers, n, ( ), ! - * / % + < <= > >= == != && || and ? :.
export function pluralFunction(expression) {
  const tokens = expression.match(/\d+|n|&&|\|\||[<>=!]=|[-+*/%<>!?:()]/g) || [];
  let at = 0;
  const peek = () => tokens[at];
  const take = (t) => (tokens[at] === t ? (at++, true) : false);
  const binary = [
    ['||'],
    ['&&'],
    ['==', '!='],
    ['<', '<=', '>', '>='],
    ['+', '-'],
    ['*', '/', '%'],
  ];
  const apply = (op, a, b) =>
    ({
      '||': (n) => (a(n) || b(n) ? 1 : 0),
      '&&': (n) => (a(n) && b(n) ? 1 : 0),
      '==': (n) => (a(n) === b(n) ? 1 : 0),
      '!=': (n) => (a(n) !== b(n) ? 1 : 0),
      '<': (n) => (a(n) < b(n) ? 1 : 0),
      '<=': (n) => (a(n) <= b(n) ? 1 : 0),
      '>': (n) => (a(n) > b(n) ? 1 : 0),
      '>=': (n) => (a(n) >= b(n) ? 1 : 0),
      '+': (n) => a(n) + b(n),
      '-': (n) => a(n) - b(n),
      '*': (n) => a(n) * b(n),
      '/': (n) => Math.trunc(a(n) / b(n)),
      '%': (n) => a(n) % b(n),
    })[op];
  function unary() {
    if (take('!')) {
      const a = unary();
      return (n) => (a(n) ? 0 : 1);
    }
    if (take('(')) {
      const a = conditional();
      take(')');
      return a;
    }
    const t = tokens[at++];
    if (t === 'n') return (n) => n;
    const value = Number(t);
    return () => value;
  }
  function level(k) {
    if (k === binary.length) return unary();
    let a = level(k + 1);
    while (binary[k].includes(peek())) {
      const op = tokens[at++];
      a = apply(op, a, level(k + 1));
    }
    return a;
  }
  function conditional() {
    const test = level(0);
    if (!take('?')) return test;
    const yes = conditional();
    take(':');
    const no = conditional();
    return (n) => (test(n) ? yes(n) : no(n));
  }
  const rule = conditional();
  return (n) => Number(rule(n)) | 0;
}

// Marks a message where a table holds it (the table of features): it is
// translated where it is shown, with t().
export function N_(message) {
  return message;
}

// A message as the value of an HTML attribute (data-t="..."), where the
// page's HTML is written in its code.
export function q(message) {
  return message.replace(/&/g, '&amp;').replace(/"/g, '&quot;').replace(/</g, '&lt;');
}

// The message in the chosen language, or the message itself.
export function t(message) {
  const found = current.messages[message];
  return typeof found === 'string' ? found : message;
}

// The form of one / many for the count n, as the chosen language counts.
export function tn(one, many, n) {
  const forms = current.messages[one + '\u0000' + many];
  if (Array.isArray(forms)) {
    const form = forms[pluralRule(n)];
    if (typeof form === 'string') return form;
  }
  return n === 1 ? one : many;
}

// A printf pattern of the catalogues filled in: %s, %d and their sized
// kinds (%zu, %lld), and the numbered %1$s that lets a translation reorder
// them; %% is a percent sign. Numbers are written in the language's way.
export function format(pattern, ...values) {
  let next = 0;
  return pattern.replace(/%(?:(\d+)\$)?(?:hh|h|ll|l|z)?([sdu%])/g, (_, position, kind) => {
    if (kind === '%') return '%';
    const value = values[position ? Number(position) - 1 : next++];
    return kind === 's' ? String(value) : formatNumber(Number(value));
  });
}

// The chosen language's code ("de"), and every language offered by its own name.
export function language() {
  return current.language;
}

export function offeredLanguages() {
  return { ...languages };
}

// Numbers and dates as the chosen language writes them (a count in a
// message without grouping, as the program's own messages write it).
export function formatNumber(n) {
  return new Intl.NumberFormat(current.language, { useGrouping: false }).format(n);
}

export function formatDate(date, options = { dateStyle: 'medium', timeStyle: 'short' }) {
  return new Intl.DateTimeFormat(current.language, options).format(date);
}

// Called after each change of language (the page puts its words anew).
export function onLanguageChange(listener) {
  listeners.push(listener);
}

// The page's marked words put in the chosen language, under `root`.
export function translatePage(root = document) {
  const all = (selector) => [...(root.matches && root.matches(selector) ? [root] : []), ...root.querySelectorAll(selector)];
  for (const el of all('[data-t]')) el.textContent = t(el.dataset.t);
  for (const el of all('[data-t-title]')) el.title = t(el.dataset.tTitle);
  for (const el of all('[data-t-label]')) el.setAttribute('aria-label', t(el.dataset.tLabel));
  if (root === document) document.documentElement.lang = current.language;
}

// The language the browser asks for first that the site has ("de-AT" finds "de").
export function browserChoice(wanted, offered) {
  for (const tag of wanted || []) {
    const lower = String(tag).toLowerCase();
    if (offered[lower]) return lower;
    const primary = lower.split('-')[0];
    if (offered[primary]) return primary;
  }
  return 'en';
}

function stored() {
  try {
    return localStorage.getItem(kStoredLanguage);
  } catch {
    return null;
  }
}

async function load(code) {
  if (code === 'en') return { language: 'en', plural: '(n != 1)', messages: {} };
  // Stored gzip-compressed by the site's build (unpack.js inflates it).
  const bytes = await fetchUnpacked(`words-${code}.json`, function () {});
  return JSON.parse(new TextDecoder().decode(bytes));
}

async function use(code) {
  try {
    current = await load(code);
  } catch (e) {
    console.warn('pembol: the words of', code, 'could not be loaded; the page stays in English:', e);
    current = { language: 'en', plural: '(n != 1)', messages: {} };
  }
  pluralRule = pluralFunction(current.plural);
  generation += 1;
  translatePage();
  for (const listener of listeners) listener(current.language);
}

// The page's words, as the catalogue the program's notices are looked up in.
export const programWords = {
  get generation() {
    return generation;
  },
  lookup: (message) => {
    const found = current.messages[message];
    return typeof found === 'string' ? found : null;
  },
  plural: (one, many, n) => {
    const forms = current.messages[one + '\u0000' + many];
    return Array.isArray(forms) ? (forms[pluralRule(n)] ?? null) : null;
  },
};

// The catalogue in use, and putting one in (the page-maker's worker has the
// page's, handed over with each request).
export function catalogue() {
  return current;
}

export function useCatalogue(words) {
  if (!words || words === current) return;
  if (words.language === current.language && words.messages === current.messages) return;
  current = words;
  pluralRule = pluralFunction(current.plural);
  generation += 1;
}

// Chooses the language at the page's start: the one chosen before on this
// browser, else the browser's, else English.
export async function startWords() {
  try {
    const response = await fetch('words.json');
    if (response.ok) languages = (await response.json()).languages || languages;
  } catch {
    // A page without its catalogues (a test's) speaks English.
  }
  const remembered = stored();
  const code = remembered && languages[remembered] ? remembered : browserChoice(navigator.languages, languages);
  await use(code);
}

// The Language setting: remembered for the next visit.
export async function setLanguage(code) {
  if (!languages[code]) return;
  try {
    localStorage.setItem(kStoredLanguage, code);
  } catch {
    // Storage refused (a private window): the choice lasts this visit.
  }
  await use(code);
}

// The loader's words of a failure are this catalogue's too.
useWords(t, format);
