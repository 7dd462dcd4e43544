// Calls into a WebAssembly module made by emscripten (the colouring book's
// program, the page-maker), with the arguments put into its memory and taken
// out again in this one place: a string goes as a pointer to its UTF-8 bytes
// ending in a zero, a Uint8Array as a pointer to a copy of its bytes (its
// length is an argument of its own), a number as it is. Used by the page
// (program.js) and by the page-maker's worker.
'use strict';

// The module could not make room for an argument.
export class NoRoom extends Error {
  constructor() { super('there is no room for it'); this.name = 'NoRoom'; }
}

// The calls of module M: call(name, returns, ...args) runs the exported C
// function `name` (no leading "_") and gives back what it returns as
// `returns` says: 'number', 'string' (a pointer to UTF-8 text the module
// keeps) or 'none'. bytes(at, length) copies `length` bytes of the module's
// memory from `at` out. callAsync(name) runs an exported function of no
// arguments that may sleep (Asyncify) and returns what ccall gives for it.
export function wrap(M) {
  function put(arg, taken) {
    if (typeof arg === 'string') {
      const size = M.lengthBytesUTF8(arg) + 1;
      const at = M._malloc(size);
      if (at === 0) throw new NoRoom();
      taken.push(at);
      M.stringToUTF8(arg, at, size);
      return at;
    }
    if (arg instanceof Uint8Array) {
      const at = M._malloc(Math.max(1, arg.length));
      if (at === 0) throw new NoRoom();
      taken.push(at);
      M.HEAPU8.set(arg, at);  // read after the allocation: the memory may have grown
      return at;
    }
    return arg;
  }
  function call(name, returns, ...args) {
    const fn = M['_' + name];
    if (typeof fn !== 'function') throw new Error('the module has no function ' + name);
    const taken = [];
    try {
      const answer = fn.apply(null, args.map(function (a) { return put(a, taken); }));
      if (returns === 'string') return M.UTF8ToString(answer);
      if (returns === 'none') return undefined;
      return answer;
    } finally {
      for (const at of taken) M._free(at);
    }
  }
  function bytes(at, length) { return M.HEAPU8.slice(at, at + length); }
  function callAsync(name) { return M.ccall(name, null, [], [], { async: true }); }
  return { call: call, callAsync: callAsync, bytes: bytes, module: M };
}
