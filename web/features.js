// The page's features on the controls bar, in their order there: the bar
// (ui.js) is built from this table alone. Each row:
//   id, label, title: the control's id, its visible text, its longer name
//     (a tooltip; the visible label is the accessible name);
//   group: where on the bar ("history", "pictures", "more", "screen"; see ui.js);
//   module: the page's module that does what the control does, loaded when
//     the control is first used (those the first screen needs are loaded
//     from the start; the others are named in ui.js's LATER): its
//     use(id, event) is called with the control's id;
//   needsProgram: disabled while the program does not run (true unless told);
//   choices: [[value, label], ...] makes the control a list to choose from
//     (use() is called on each change) instead of a button; 'languages'
//     makes it the list of the page's languages, each in its own words;
//   icon: the picture (page.css, by this name) the button shows in place of
//     its label where the bar is a narrow column of icons beside the screen
//     (a phone on its side); its label stays its accessible name. A button
//     of the bar without one shows its label there, across the column. The
//     icons: undo, redo, keep, print, add, pictures, gallery (a grid of
//     small pictures), forget, full.
// The words are the catalogues' messages (N_), shown in the page's language.
'use strict';

import { N_ } from './words.js';

export const FEATURES = [
  { id: 'undo', icon: 'undo',
    label: N_('\u21B6 Back'), title: N_('Take back (Ctrl+Z)'), group: 'history', module: 'history.js' },
  { id: 'redo', icon: 'redo',
    label: N_('\u21B7 Again'), title: N_('Put back (Ctrl+Y)'), group: 'history', module: 'history.js' },
  { id: 'keep', icon: 'keep',
    label: N_('Keep'), title: N_('Keep the picture: download it as a PNG file'), group: 'history',
    module: 'history.js' },
  { id: 'print', icon: 'print',
    label: N_('Print'), title: N_('Print the picture (Ctrl+P)'), group: 'history', module: 'print.js' },
  { id: 'add', icon: 'add',
    label: N_('Add pictures'), title: N_('Add your own pictures (.sdf files); you can also drop them here'),
    group: 'pictures', module: 'pictures.js' },
  { id: 'mine-open', icon: 'pictures',
    label: N_('My pictures'), title: N_('The pictures you have added, to remove them'),
    group: 'pictures', module: 'mine.js' },
  { id: 'colourings', icon: 'gallery', label: N_('My colourings'), group: 'pictures', module: 'gallery.js',
    title: N_('Everything you have coloured: open a colouring again, keep it, print it or remove it') },
  { id: 'input', group: 'more', module: 'access.js', needsProgram: false,
    title: N_('How to click: with the mouse or a finger; with the keyboard (the arrows move the pointer, ' +
      'Space clicks, Enter is the right button); or with one switch (any key or a tap stops the sweeping line, ' +
      'twice, and the third press clicks)'),
    choices: [
      ['mouse', N_('Mouse or touch')],
      ['keyboard', N_('Keyboard: arrows, Space, Enter')],
      ['scan-slow', N_('One switch, slow')],
      ['scan-medium', N_('One switch, medium')],
      ['scan-fast', N_('One switch, fast')],
    ] },
  { id: 'whole', label: N_('Whole pixels'), group: 'more', module: 'fit.js', needsProgram: false,
    title: N_('Scale the screen by whole device pixels only (every pixel the same size, the screen maybe smaller)') },
  { id: 'language', group: 'more', module: 'language.js', needsProgram: false,
    title: N_('The language of the page'), choices: 'languages' },
  { id: 'lock', label: N_('Lock for the classroom'), group: 'more', module: 'lock.js', needsProgram: false,
    title: N_('Lock the page for a class: only the picture stays, in full screen, until a grown-up holds ' +
      'Unlock down for 3 seconds') },
  { id: 'make', label: N_('Make a page'), group: 'more', module: 'makepage.js',
    title: N_('Make a page to colour from a photo of a drawing, or from an image') },
  { id: 'full', icon: 'full',
    label: N_('Full screen'), title: N_('Full screen (F11)'), group: 'screen', module: 'program.js',
    needsProgram: false },
];
