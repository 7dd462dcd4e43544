// Printing from the page: the "Print" button and the browser's own Ctrl+P
// print the same sheet, the picture rows alone on a landscape page with the
// picture's title under them (page.css lays the sheet out; the picture is
// the canvas itself, so the sheet always shows the picture as it is now).
'use strict';

import { state, call } from './program.js';

const titleLine = document.getElementById('print-title');
const pageTitle = document.title;

// The picture's title, from the program: its header's description, or its
// file's name. The document's title names the printed file and the job.
function prepare() {
  const title = state.ready ? call('pembol_web_picture_title', 'string') : '';
  titleLine.textContent = title;
  document.title = title ? 'pembol - ' + title : pageTitle;
}

window.addEventListener('beforeprint', prepare);
window.addEventListener('afterprint', function () { document.title = pageTitle; });

export function use(id) {
  if (id !== 'print') return;
  prepare();
  window.print();
}
