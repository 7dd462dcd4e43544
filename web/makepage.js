// "Make a page": a photo of a drawing (the camera of a tablet or phone) or an
// image file made into a page to colour, by the picture tool's own
// page-maker running in a worker (makepage-worker.js). The browser decodes
// the image, turned upright as its EXIF orientation says, and shrinks a photo
// to the size the page-maker works at; the page is then shown as the tool's
// `check --show` draws it, each region in a colour of its own and gaps
// ringed, with the check's words. "Add" puts it among the user's own pictures
// (pictures.js), "Try again" goes back for another photo. Loaded when
// "Make a page" is first pressed.
'use strict';

import { say } from './ui.js';
import { state } from './program.js';
import { takeFile } from './pictures.js';
import { fittedStem, longestName } from './names.js';

// A photo goes to the page-maker at most this long: the page-maker shrinks a
// sheet to this size itself (the sheet's lines still several pixels thick
// for a 320 x 200 page), so a larger one would only cost time. A drawing
// made on a computer is taken up to a larger size, where a line of a pixel
// still counts.
const PHOTO_LONGEST = 2000;
const DRAWING_LONGEST = 4096;

const sheet = document.createElement('div');
sheet.id = 'makepage';
sheet.className = 'sheet';
sheet.setAttribute('role', 'dialog');
sheet.setAttribute('aria-label', 'Make a page');
sheet.hidden = true;
sheet.innerHTML =
  '<h2>Make a page</h2>' +
  '<p id="make-start-words">Photograph a drawing on paper, or choose an image: it becomes a page to colour.</p>' +
  '<p id="make-kind-line"><label>The image is <select id="make-kind">' +
  '<option value="auto">as its file says</option>' +
  '<option value="photo">a photo of a drawing</option>' +
  '<option value="drawing">a drawing made on a computer</option>' +
  '</select></label></p>' +
  '<div id="make-start">' +
  '<p class="make-buttons"><button type="button" id="make-camera">Take a photo</button>' +
  '<button type="button" id="make-choose">Choose an image</button></p>' +
  '<input id="make-photo" type="file" accept="image/*" capture="environment" hidden>' +
  '<input id="make-file" type="file" accept="image/*" hidden>' +
  '</div>' +
  '<div id="make-busy" role="status" hidden><p id="make-busy-text"></p>' +
  '<progress id="make-progress" max="1" aria-label="Making the page"></progress></div>' +
  '<div id="make-result" hidden>' +
  '<canvas id="make-show" width="640" height="400" aria-label="The page, each region in a colour of its own"></canvas>' +
  '<p id="make-words"></p><ul id="make-notes"></ul>' +
  '<p class="make-legend">Each region a child can colour has a colour of its own. Where colour would leak ' +
  'through a gap in a line, the gap is red in a red ring; a narrow neck is orange; a speck too small to ' +
  'hit is ringed in magenta.</p>' +
  '<p><label>Name <input id="make-name" autocomplete="off" spellcheck="false"></label></p>' +
  '<p class="make-buttons"><button type="button" id="make-add">Add</button>' +
  '<button type="button" id="make-again">Try again</button></p>' +
  '</div>' +
  '<p id="make-failed" class="bad" hidden></p>' +
  '<p class="make-buttons"><button type="button" id="make-close">Close</button></p>';
document.getElementById('stage').appendChild(sheet);

function part(id) { return sheet.querySelector('#' + id); }
const start = part('make-start');
const busy = part('make-busy');
const busyText = part('make-busy-text');
const progress = part('make-progress');
const result = part('make-result');
const failed = part('make-failed');
const kind = part('make-kind');
const camera = part('make-photo');
const chooser = part('make-file');
const show = part('make-show');
const words = part('make-words');
const notes = part('make-notes');
const nameField = part('make-name');
const addButton = part('make-add');
nameField.maxLength = longestName() - '.sdf'.length;

part('make-camera').addEventListener('click', function () { camera.click(); });
part('make-choose').addEventListener('click', function () { chooser.click(); });
part('make-again').addEventListener('click', tryAgain);
part('make-close').addEventListener('click', close);
addButton.addEventListener('click', add);
for (const input of [camera, chooser]) {
  input.addEventListener('change', function () {
    const file = input.files && input.files[0];
    input.value = '';
    if (file) takeImage(file);
  });
}
// Made again the other way when the user says what the image is.
kind.addEventListener('change', function () { if (image !== null && !result.hidden) makePage(); });
sheet.addEventListener('keydown', function (e) { if (e.key === 'Escape') { e.stopPropagation(); close(); } });
// The page keeps touch from scrolling anything; on a small screen the sheet
// scrolls to reach its buttons.
sheet.addEventListener('touchmove', function (e) { e.stopPropagation(); }, { passive: true });

// ---- the worker -----------------------------------------------------------------

function pagemaker() {
  const meta = document.querySelector('meta[name="pembol-pagemaker"]');
  return { base: meta.content, bytes: Number(meta.dataset.bytes) || 0 };
}

let worker = null;
let asked = 0;           // the id of the newest request; answers to older ones are dropped
const waiting = {};      // id -> { resolve, reject, stage }

function startWorker() {
  if (worker !== null) return worker;
  worker = new Worker('makepage-worker.js', { type: 'module' });
  worker.onmessage = function (e) {
    const answer = e.data;
    const wait = waiting[answer.id];
    if (!wait) return;
    if (answer.what === 'stage') { wait.stage(answer.words, answer.share); return; }
    if (answer.what === 'failed') {
      // The module may have run out of memory: the next page gets a fresh one.
      stopWorker(answer.why);
      return;
    }
    delete waiting[answer.id];
    wait.resolve(answer);
  };
  worker.onerror = function (e) {
    e.preventDefault();
    stopWorker('the page-maker stopped' + (e.message ? ': ' + e.message : ''));
  };
  return worker;
}

// Ends the worker; whatever was asked of it fails with `why`.
function stopWorker(why) {
  if (worker !== null) worker.terminate();
  worker = null;
  for (const id in waiting) {
    waiting[id].reject(new Error(why));
    delete waiting[id];
  }
}

function ask(message, stage) {
  const id = ++asked;
  const { base, bytes } = pagemaker();
  return new Promise(function (resolve, reject) {
    waiting[id] = { resolve: resolve, reject: reject, stage: stage || function () {} };
    startWorker().postMessage(Object.assign({ id: id, base: base, bytes: bytes }, message));
  });
}

// ---- the steps on the sheet ----------------------------------------------------------

let image = null;        // the decoded image: { file, chosenAt, decodedAt, width, height, rgba }
let made = null;         // the page made from it: { report, page }

function step(which, text) {
  part('make-start-words').hidden = which !== 'start';
  part('make-kind-line').hidden = which === 'busy';
  start.hidden = which !== 'start';
  busy.hidden = which !== 'busy';
  result.hidden = which !== 'result';
  failed.hidden = !text;
  failed.textContent = text || '';
}

function stage(text, share) {
  busyText.textContent = text;
  if (share === null || share === undefined) progress.removeAttribute('value');
  else progress.value = share;
}

// "Make a page" opens the sheet.
export function use(id) {
  if (id === 'make') open();
}

export function open() {
  kind.value = 'auto';
  step('start');
  sheet.hidden = false;
  part('make-camera').focus();
  // The page-maker loads while the photo is taken (a failure is told when
  // the page is made).
  ask({ what: 'load' }).catch(function () {});
}

export function close() {
  sheet.hidden = true;
  asked++;
  image = null;
  made = null;
  document.activeElement && document.activeElement.blur();
}

function tryAgain() {
  asked++;
  image = null;
  made = null;
  kind.value = 'auto';
  step('start');
  part('make-camera').focus();
}

// Photos from a camera are JPEG (or HEIC); a drawing made on a computer is
// usually a PNG, GIF or WebP.
function looksLikePhoto(file) {
  return !/^image\/(png|gif|bmp|webp|svg\+xml|x-icon)$/.test(file.type || '') &&
    !/\.(png|gif|bmp|webp|svg)$/i.test(file.name || '');
}

// The image's pixels, upright, at most `longest` pixels long.
async function decode(file, longest) {
  let bitmap;
  try {
    bitmap = await createImageBitmap(file, { imageOrientation: 'from-image' });
  } catch (err) {
    throw new Error((file.name || 'the file') + ' is not an image this browser can read');
  }
  try {
    const scale = Math.min(1, longest / Math.max(bitmap.width, bitmap.height));
    const width = Math.max(1, Math.round(bitmap.width * scale));
    const height = Math.max(1, Math.round(bitmap.height * scale));
    const canvas = document.createElement('canvas');
    canvas.width = width;
    canvas.height = height;
    const ctx = canvas.getContext('2d', { willReadFrequently: true });
    ctx.imageSmoothingEnabled = true;
    ctx.imageSmoothingQuality = 'high';
    ctx.drawImage(bitmap, 0, 0, width, height);
    return { width: width, height: height, rgba: ctx.getImageData(0, 0, width, height).data };
  } finally {
    bitmap.close();
  }
}

function photoWanted(file) {
  return kind.value === 'photo' || (kind.value === 'auto' && looksLikePhoto(file));
}

async function takeImage(file) {
  const started = performance.now();
  const id = ++asked;
  step('busy');
  stage('Reading the image\u2026', null);
  nameField.value = nameFor(file);
  try {
    const photo = photoWanted(file);
    const pixels = await decode(file, photo ? PHOTO_LONGEST : DRAWING_LONGEST);
    if (id !== asked) return;
    image = Object.assign({ file: file, chosenAt: started, decodedAt: performance.now() }, pixels);
    await makePage();
  } catch (err) {
    if (id === asked) step('start', 'The page could not be made: ' + err.message + '.');
  }
}

async function makePage() {
  const photo = photoWanted(image.file);
  step('busy');
  stage('Making the page\u2026', null);
  const t0 = performance.now();
  let answer;
  try {
    // A copy goes: the image stays here to be made again the other way.
    answer = await ask({ what: 'make', width: image.width, height: image.height, rgba: image.rgba, photo: photo }, stage);
  } catch (err) {
    step('start', 'The page could not be made: ' + err.message + '.');
    return;
  }
  if (answer.id !== asked) return;
  made = { report: answer.report, page: answer.page };
  // What a test or a curious person can look at: the page, and how long the
  // decoding and the making took (in milliseconds).
  state.made = { report: answer.report, page: answer.page, photo: photo, width: image.width, height: image.height,
    decodeMs: Math.round(image.decodedAt - image.chosenAt), makeMs: Math.round(performance.now() - t0),
    totalMs: Math.round(performance.now() - image.chosenAt) };
  showPage(answer.show);
  describe(answer.report);
  // The sheet says how the image was taken; told otherwise, it makes the page again.
  kind.value = photo ? 'photo' : 'drawing';
  step('result');
  addButton.textContent = answer.report.faults.length === 0 ? 'Add' : 'Add anyway';
  addButton.disabled = false;
  addButton.focus();
}

function showPage(rgb) {
  const ctx = show.getContext('2d');
  const data = ctx.createImageData(show.width, show.height);
  for (let i = 0, j = 0; j < rgb.length; i += 4, j += 3) {
    data.data[i] = rgb[j];
    data.data[i + 1] = rgb[j + 1];
    data.data[i + 2] = rgb[j + 2];
    data.data[i + 3] = 255;
  }
  ctx.putImageData(data, 0, 0);
}

// The check's words: "ok" with the regions, or what fails the page; then
// its warnings and what the making noticed.
function describe(report) {
  if (report.faults.length === 0) {
    words.textContent = 'ok (colouring page, ' + report.regions + ' regions, the smallest ' + report.smallest + ' pixels)';
  } else {
    words.textContent = 'Not a good page yet: ' + report.faults.join('; ');
  }
  words.classList.toggle('bad', report.faults.length > 0);
  notes.textContent = '';
  for (const w of report.noticed.concat(report.warnings)) {
    const item = document.createElement('li');
    item.textContent = 'warning: ' + w;
    notes.appendChild(item);
  }
}

// ---- adding it to the user's pictures ------------------------------------------------

// A name the chooser shows whole: the file's own name when it has one a
// person gave it, else "drawing" (a camera's file names are numbers).
function nameFor(file) {
  const stem = fittedStem((file.name || '').replace(/\.[^.]*$/, ''));
  if (!/[a-z]/.test(stem) || /^(img|pxl|dsc|dscn|dcim|image|photo|picture|camera)[-_]?\d/.test(stem)) return 'drawing';
  return stem;
}

async function add() {
  if (made === null) return;
  addButton.disabled = true;
  const name = fittedStem(nameField.value.trim() || 'drawing');
  let bytes;
  try {
    bytes = (await ask({ what: 'file', title: name })).bytes;
  } catch (err) {
    addButton.disabled = false;
    say('The page could not be added: ' + err.message, { bad: true });
    return;
  }
  if (!bytes) { addButton.disabled = false; return; }
  const added = await takeFile(new File([bytes], name + '.sdf'));
  say(added.line, { bad: added.bad });
  if (added.line.indexOf(': not added') >= 0) { addButton.disabled = false; return; }
  close();
}
