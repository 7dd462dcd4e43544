// Keep in the browser: the program's PNG comes with its image data in stored
// (uncompressed) deflate blocks, as the browser build has no zlib; here the
// image data is compressed with the browser's CompressionStream before the
// download, which makes the coloured house a few kilobytes instead of 128.
// Loaded at the first keep.
'use strict';

const CRC_TABLE = (function () {
  const t = new Uint32Array(256);
  for (let n = 0; n < 256; n++) {
    let c = n;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xEDB88320 ^ (c >>> 1) : c >>> 1;
    t[n] = c >>> 0;
  }
  return t;
})();

function crc32(bytes) {
  let c = 0xFFFFFFFF;
  for (let i = 0; i < bytes.length; i++) c = CRC_TABLE[(c ^ bytes[i]) & 0xFF] ^ (c >>> 8);
  return (c ^ 0xFFFFFFFF) >>> 0;
}

async function through(bytes, transform) {
  const stream = new Blob([bytes]).stream().pipeThrough(transform);
  return new Uint8Array(await new Response(stream).arrayBuffer());
}

function chunk(type, data) {
  const out = new Uint8Array(12 + data.length);
  const view = new DataView(out.buffer);
  view.setUint32(0, data.length);
  for (let i = 0; i < 4; i++) out[4 + i] = type.charCodeAt(i);
  out.set(data, 8);
  view.setUint32(8 + data.length, crc32(out.subarray(4, 8 + data.length)));
  return out;
}

// The same PNG with its image data compressed; the PNG as it is when the
// browser cannot compress or the file is not one this page expects.
export async function compressPng(png) {
  if (typeof CompressionStream !== 'function' || typeof DecompressionStream !== 'function') return png;
  const view = new DataView(png.buffer, png.byteOffset, png.byteLength);
  const before = [];
  const after = [];
  const idat = [];
  let at = 8;
  while (at + 12 <= png.length) {
    const length = view.getUint32(at);
    const type = String.fromCharCode(png[at + 4], png[at + 5], png[at + 6], png[at + 7]);
    if (at + 12 + length > png.length) return png;
    const whole = png.subarray(at, at + 12 + length);
    if (type === 'IDAT') idat.push(png.subarray(at + 8, at + 8 + length));
    else (idat.length === 0 ? before : after).push(whole);
    at += 12 + length;
  }
  if (idat.length === 0) return png;
  const stream = new Uint8Array(idat.reduce(function (n, d) { return n + d.length; }, 0));
  let o = 0;
  for (const d of idat) { stream.set(d, o); o += d.length; }
  const raw = await through(stream, new DecompressionStream('deflate'));
  const packed = await through(raw, new CompressionStream('deflate'));
  if (packed.length >= stream.length) return png;
  const parts = [png.subarray(0, 8)].concat(before, [chunk('IDAT', packed)], after);
  const out = new Uint8Array(parts.reduce(function (n, p) { return n + p.length; }, 0));
  o = 0;
  for (const p of parts) { out.set(p, o); o += p.length; }
  return out;
}
