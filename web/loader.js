// Loading the program's files: its code (pembol.js, pembol.wasm) and its
// pictures (pembol.data).
'use strict';

export function loadProgram(settings) {
  window.Module = settings;
  const script = document.createElement('script');
  script.src = 'pembol.js';
  document.body.appendChild(script);
}
