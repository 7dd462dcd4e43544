// Names for the user's own pictures that the chooser shows whole: at most 12
// characters, like the bundled pictures' names ("playgrnd.sdf"), in lower-case
// ASCII letters, digits, "-" and "_", ending in ".sdf". Letters with accents
// lose them, a few others are spelled out, anything else becomes "-".
'use strict';

export const MAX_NAME = 12;
const EXT = '.sdf';
const MAX_STEM = MAX_NAME - EXT.length;

const SPELLED = {
  'ß': 'ss', 'æ': 'ae', 'œ': 'oe', 'ø': 'o', 'ł': 'l', 'đ': 'd', 'ð': 'd', 'þ': 'th', 'ı': 'i', 'ŀ': 'l',
};

// Whether the chooser lists a file of this name as a picture.
export function isPictureName(name) { return /\.sdf$/i.test(name); }

// The stem of a name as the chooser's characters: "Kätzchen groß.SDF" to "katzchen-gross".
export function plainStem(name) {
  let stem = name.replace(/\.sdf$/i, '').toLowerCase();
  stem = Array.from(stem, function (c) { return SPELLED[c] || c; }).join('');
  stem = stem.normalize('NFKD').replace(/[\u0300-\u036f]/g, '');
  stem = stem.replace(/[^a-z0-9_-]+/g, '-').replace(/-{2,}/g, '-').replace(/^[-_]+|-+$/g, '');
  return stem === '' ? 'picture' : stem;
}

// The name a picture named `name` gets, free among `taken` (names compared
// without case): its plain stem cut to fit, then "-2", "-3", ... in place of
// its last characters. Null when every such name is taken.
export function fitName(name, taken) {
  const used = new Set(Array.from(taken, function (n) { return n.toLowerCase(); }));
  const stem = plainStem(name).slice(0, MAX_STEM).replace(/-+$/, '') || 'picture';
  if (!used.has(stem + EXT)) return stem + EXT;
  for (let n = 2; n < 10000; n++) {
    const tail = '-' + n;
    const candidate = stem.slice(0, MAX_STEM - tail.length).replace(/-+$/, '') + tail + EXT;
    if (!used.has(candidate)) return candidate;
  }
  return null;
}

// A plain stem at most `length` characters long, cut after a whole word
// ("fish-photo" to "fish", not "fish-pho") where it has to be cut; a first
// word longer than that alone is cut short.
export function cutAtWord(stem, length) {
  if (stem.length <= length) return stem;
  const head = stem.slice(0, length + 1);
  const end = Math.max(head.lastIndexOf('-'), head.lastIndexOf('_'));
  const cut = end > 0 ? stem.slice(0, end) : stem.slice(0, length);
  return cut.replace(/[-_]+$/, '');
}
