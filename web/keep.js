// Keep in the browser: the PNG file the program makes of the picture
// (compressed by the program's own PNG writer) is offered as a download as it
// comes. Loaded at the first keep (history.js hands the file over).
'use strict';

// Offers the bytes as a download named `name`.
export function save(name, bytes) {
  const url = URL.createObjectURL(new Blob([bytes], { type: 'image/png' }));
  const a = document.createElement('a');
  a.href = url;
  a.download = name;
  document.body.appendChild(a);
  a.click();
  a.remove();
  setTimeout(function () { URL.revokeObjectURL(url); }, 60000);
}
