// "Make a page": a photo of a drawing (the camera of a tablet or phone) or an
// image file made into a page to colour, by the picture tool's own
// page-maker running in a worker (makepage-worker.js). The browser decodes
// the image, turned upright as its EXIF orientation says, and hands a photo
// over whole, so that its page is the tool's; the page is then shown as the tool's
// `check --show` draws it, each region in a colour of its own and gaps
// ringed, with the check's words. "Add" puts it among the user's own pictures
// (pictures.js), "Try again" goes back for another photo. Loaded when
// "Make a page" is first pressed.
'use strict';

import { t, N_, q, format, translatePage, onLanguageChange, catalogue } from './words.js';
import { say } from './ui.js';
import { state } from './program.js';
import { takeFile } from './pictures.js';
import { fittedStem, wordStem, longestName } from './names.js';

// A photo goes to the page-maker whole, as the phone took it, so that the
// page is the one `pembol-sdf encode --photo` makes of the same file (the
// page-maker shrinks it itself first); only a photo beyond what the
// page-maker takes is shrunk here. A drawing made on a computer is taken up
// to a size where a line of a pixel still counts.
const PHOTO_LONGEST = 8192;
const DRAWING_LONGEST = 4096;

const sheet = document.createElement('div');
sheet.id = 'makepage';
sheet.className = 'sheet';
sheet.setAttribute('role', 'dialog');
sheet.dataset.tLabel = N_('Make a page');
sheet.hidden = true;
// The sheet's words are the catalogues' messages (data-t), put in the page's
// language now and at each change of language.
sheet.innerHTML =
  '<h2 data-t="' + q(N_('Make a page')) + '"></h2>' +
  '<p id="make-start-words" data-t="' + q(N_('Photograph a drawing on paper, or choose an image: it becomes a page to colour.')) + '"></p>' +
  '<p id="make-kind-line"><label><span data-t="' + q(N_('The image is')) + '"></span> <select id="make-kind">' +
  '<option value="auto" data-t="' + q(N_('as its file says')) + '"></option>' +
  '<option value="photo" data-t="' + q(N_('a photo of a drawing')) + '"></option>' +
  '<option value="drawing" data-t="' + q(N_('a drawing made on a computer')) + '"></option>' +
  '</select></label></p>' +
  '<div id="make-start">' +
  '<p class="make-buttons"><button type="button" id="make-camera" data-t="' + q(N_('Take a photo')) + '"></button>' +
  '<button type="button" id="make-choose" data-t="' + q(N_('Choose an image')) + '"></button></p>' +
  '<input id="make-photo" type="file" accept="image/*" capture="environment" hidden>' +
  '<input id="make-file" type="file" accept="image/*" hidden>' +
  '</div>' +
  '<div id="make-busy" role="status" hidden><p id="make-busy-text"></p>' +
  '<progress id="make-progress" max="1" data-t-label="' + q(N_('Making the page')) + '"></progress></div>' +
  '<div id="make-result" hidden>' +
  '<canvas id="make-show" width="640" height="400" data-t-label="' + q(N_('The page, each region in a colour of its own')) + '"></canvas>' +
  '<p id="make-words"></p><ul id="make-notes"></ul>' +
  '<p class="make-legend" data-t="' + q(N_('Each region a child can colour has a colour of its own. Where colour ' +
    'would leak through a gap in a line, the gap is red in a red ring; a narrow neck is orange; a speck too ' +
    'small to hit is ringed in magenta.')) + '"></p>' +
  '<p><label><span data-t="' + q(N_('Name')) + '"></span> <input id="make-name" autocomplete="off" spellcheck="false"></label></p>' +
  '<p class="make-buttons"><button type="button" id="make-add" data-t="' + q(N_('Add')) + '"></button>' +
  '<button type="button" id="make-again" data-t="' + q(N_('Try again')) + '"></button></p>' +
  '</div>' +
  '<p id="make-failed" class="bad" hidden></p>' +
  '<p class="make-buttons"><button type="button" id="make-close" data-t="' + q(N_('Close')) + '"></button></p>';
translatePage(sheet);
onLanguageChange(function () { translatePage(sheet); });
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
    if (answer.what === 'stage') { wait.stage(t(answer.words), answer.share); return; }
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
    stopWorker(e.message ? format(t('the page-maker stopped: %s'), e.message) : t('the page-maker stopped'));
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
    // The page-maker's own words (its faults and warnings) in the page's language.
    startWorker().postMessage(Object.assign({ id: id, base: base, bytes: bytes, catalogue: catalogue() }, message));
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
    throw new Error(format(t('%s is not an image this browser can read'), file.name || t('the file')));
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
  stage(t('Reading the image\u2026'), null);
  nameField.value = nameFor(file);
  try {
    const photo = photoWanted(file);
    const pixels = await decode(file, photo ? PHOTO_LONGEST : DRAWING_LONGEST);
    if (id !== asked) return;
    image = Object.assign({ file: file, chosenAt: started, decodedAt: performance.now() }, pixels);
    await makePage();
  } catch (err) {
    if (id === asked) step('start', format(t('The page could not be made: %s.'), err.message));
  }
}

async function makePage() {
  const photo = photoWanted(image.file);
  step('busy');
  stage(t('Making the page\u2026'), null);
  const t0 = performance.now();
  let answer;
  try {
    // A copy goes: the image stays here to be made again the other way.
    answer = await ask({ what: 'make', width: image.width, height: image.height, rgba: image.rgba, photo: photo }, stage);
  } catch (err) {
    step('start', format(t('The page could not be made: %s.'), err.message));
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
  addButton.textContent = answer.report.faults.length === 0 ? t('Add') : t('Add anyway');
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
    words.textContent = format(t('ok (colouring page, %d regions, the smallest %d pixels)'), report.regions, report.smallest);
  } else {
    words.textContent = format(t('Not a good page yet: %s'), report.faults.join('; '));
  }
  words.classList.toggle('bad', report.faults.length > 0);
  notes.textContent = '';
  for (const w of report.noticed.concat(report.advice, report.warnings)) {
    const item = document.createElement('li');
    item.textContent = format(t('warning: %s'), w);
    notes.appendChild(item);
  }
}

// ---- adding it to the user's pictures ------------------------------------------------

// A name the chooser shows whole: the file's own name when it has one a
// person gave it (cut after a word where it is too long), else "drawing"
// (a camera's file names are numbers).
function nameFor(file) {
  const given = (file.name || '').replace(/\.[^.]*$/, '');
  const stem = fittedStem(given);
  if (!/[a-z]/.test(stem) || /^(img|pxl|dsc|dscn|dcim|image|photo|picture|camera)[-_]?\d/.test(stem)) return 'drawing';
  return wordStem(given);
}

async function add() {
  if (made === null) return;
  addButton.disabled = true;
  const name = wordStem(nameField.value.trim() || 'drawing');
  let bytes;
  try {
    bytes = (await ask({ what: 'file', title: name })).bytes;
  } catch (err) {
    addButton.disabled = false;
    say(t('The page could not be added. Try "Add" again, or make the page again from the photo.'),
      { bad: true, details: err.message });
    return;
  }
  if (!bytes) { addButton.disabled = false; return; }
  const added = await takeFile(new File([bytes], name + '.sdf'));
  say(added.line, { bad: added.bad });
  if (!added.added) { addButton.disabled = false; return; }
  close();
}
