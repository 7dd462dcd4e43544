// The page's features on the controls bar, in their order there: the bar
// (ui.js) is built from this table alone. Each row:
//   id, label, title: the control's id, its visible text, its longer name
//     (a tooltip; the visible label is the accessible name);
//   group: where on the bar ("history", "pictures", "more", "screen"; see ui.js);
//   module: the page's module that does what the control does, loaded when
//     the control is first used (those the first screen needs are loaded
//     from the start): its use(id, event) is called with the control's id;
//   needsProgram: disabled while the program does not run (true unless told);
//   choices: [[value, label], ...] makes the control a list to choose from
//     (use() is called on each change) instead of a button;
//   unavailable: what to say when the module cannot be loaded.
'use strict';

export const FEATURES = [
  { id: 'undo', label: '\u21B6 Back', title: 'Take back (Ctrl+Z)', group: 'history', module: 'history.js' },
  { id: 'redo', label: '\u21B7 Again', title: 'Put back (Ctrl+Y)', group: 'history', module: 'history.js' },
  { id: 'keep', label: 'Keep', title: 'Keep the picture: download it as a PNG file', group: 'history',
    module: 'history.js' },
  { id: 'print', label: 'Print', title: 'Print the picture (Ctrl+P)', group: 'history', module: 'print.js' },
  { id: 'add', label: 'Add pictures', title: 'Add your own pictures (.sdf files); you can also drop them here',
    group: 'pictures', module: 'pictures.js' },
  { id: 'mine-open', label: 'My pictures', title: 'The pictures you have added, to remove them',
    group: 'pictures', module: 'mine.js' },
  { id: 'forget', label: 'Forget colourings', title: 'Forget the colourings this browser keeps of every picture',
    group: 'pictures', module: 'colourings-page.js' },
  { id: 'input', group: 'more', module: 'access.js', needsProgram: false,
    title: 'How to click: with the mouse or a finger; with the keyboard (the arrows move the pointer, ' +
      'Space clicks, Enter is the right button); or with one switch (any key or a tap stops the sweeping line, ' +
      'twice, and the third press clicks)',
    choices: [
      ['mouse', 'Mouse or touch'],
      ['keyboard', 'Keyboard: arrows, Space, Enter'],
      ['scan-slow', 'One switch, slow'],
      ['scan-medium', 'One switch, medium'],
      ['scan-fast', 'One switch, fast'],
    ] },
  { id: 'whole', label: 'Whole pixels', group: 'more', module: 'fit.js', needsProgram: false,
    title: 'Scale the screen by whole device pixels only (every pixel the same size, the screen maybe smaller)' },
  { id: 'make', label: 'Make a page', group: 'more', module: 'makepage.js',
    title: 'Make a page to colour from a photo of a drawing, or from an image',
    unavailable: '"Make a page" could not be loaded: there is no connection to the site' },
  { id: 'full', label: 'Full screen', title: 'Full screen (F11)', group: 'screen', module: 'program.js',
    needsProgram: false },
];
