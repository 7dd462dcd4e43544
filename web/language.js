// The Language setting on the bar: the page's words (and the program's
// messages on it) in the language chosen, remembered for the next visit.
'use strict';

import { setLanguage } from './words.js';

export function use(id, event) {
  if (id === 'language') setLanguage(event.target.value);
}
