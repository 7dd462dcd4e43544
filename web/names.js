// Names for the user's own pictures that the chooser shows whole: the
// program's one rule for them (pembol_web_free_name: at most 12 characters,
// like the bundled pictures' names, "playgrnd.sdf", in lower-case ASCII
// letters, digits, "-" and "_", ending in ".sdf"; accents dropped, a few
// letters spelled out, anything else "-"; "-2", "-3" ... when taken).
'use strict';

import { call, protocol, state } from './program.js';

// Whether the chooser lists a file of this name as a picture.
export function isPictureName(name) { return /\.sdf$/i.test(name); }

// The longest name a picture gets, ".sdf" included.
export function longestName() { return protocol().pictureNames.longest; }

// The name a picture named `name` gets, free among `taken` (names compared
// without case). Null when no name can be made (not a picture's name, or
// every such name taken).
export function fitName(name, taken) {
  const answer = call('pembol_web_free_name', 'string', name, Array.from(taken).join('\n'));
  return answer === '' ? null : answer;
}

// The stem (no ".sdf") of the name a picture named `stem` + ".sdf" gets
// among no other names: "Kätzchen groß" gives "katzchen".
export function fittedStem(stem) {
  return fitName(stem + '.sdf', []).slice(0, -'.sdf'.length);
}

// The same stem cut after a whole word where the name has to be cut
// ("fish photo" gives "fish", not "fish-pho"); a first word too long alone
// is cut short.
export function wordStem(stem) {
  const longest = longestName() - '.sdf'.length;
  const words = stem.split(/[\s.,;:!?()[\]{}'"/\\+&*-]+/).filter(Boolean);
  let length = -1;
  let whole = 0;
  for (; whole < words.length; whole++) {
    const next = length + 1 + fittedStem(words[whole]).length;
    if (next > longest) break;
    length = next;
  }
  return fittedStem(whole > 0 ? words.slice(0, whole).join('-') : stem);
}

// The rule as the page has it, for a test to try (the page's state, program.js).
state.names = { fitName: fitName, isPictureName: isPictureName, wordStem: wordStem };
