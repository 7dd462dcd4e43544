// The page around the colouring book, put together: the program (program.js)
// on the canvas, the input for it (input.js), the screen's size (fit.js), the
// controls bar built from the table of features (features.js, ui.js) and the
// messages line, the features the first screen needs, the loading of the
// program's files (loader.js) and the service worker that keeps the site for
// offline use.
//
// A feature of the page lives in a module of its own: a row of features.js
// puts its control on the bar, its module's use(id, event) does what the
// control does, and it hooks in with
//   import { say, clear, later, control } from './ui.js';
//   import { command, status, on, state, call } from './program.js';
// A module the first screen does not need is loaded when first used (ui.js
// later(), which names each such module in an import() of its own).
//
// The site runs this module, and all it imports but the loader and the
// words, from one file that loader.js fetches and starts (scripts/web.sh).
'use strict';

import { say, provide, later } from './ui.js';
import * as program from './program.js';
import './input.js';
import * as fit from './fit.js';
import * as access from './access.js';
import * as history from './history.js';
import * as print from './print.js';
import * as pictures from './pictures.js';
import * as colourings from './colourings-page.js';
import { loadProgram } from './loader.js';
import { startWords, t } from './words.js';
import * as lock from './lock.js';

// The features' modules loaded from the start act at once when used.
provide('program.js', program);
provide('fit.js', fit);
provide('access.js', access);
provide('history.js', history);
provide('print.js', print);
provide('pictures.js', pictures);
provide('lock.js', lock);

// The page's words in the language of the browser or of the Language setting.
startWords();

program.state.say = function (text, bad) { say(text, { bad: !!bad }); };
// A feature's module by its name, loaded if it is not yet (for a test that
// looks at every module of the page).
program.state.later = later;

// ---- the program --------------------------------------------------------------------

loadProgram(program.moduleSettings(function () {
  return Promise.all([pictures.restorePictures(), colourings.restoreColourings()]);
}));

// ---- the service worker and updates ---------------------------------------------------

// The worker is registered under its version (sw.js?v=VERSION), read from
// the site's sw.js fetched past every cache: a server that answers "not
// modified" by file date alone (a new version copied with old dates) would
// otherwise hide a new worker from the browser's own update check. A page
// open while a new version comes hears of it once the new worker has every
// file (see sw.js), and offers to reload.
if ('serviceWorker' in navigator && location.protocol !== 'file:') {
  const hadWorker = navigator.serviceWorker.controller !== null;
  navigator.serviceWorker.addEventListener('controllerchange', function () {
    if (!hadWorker) return;
    document.body.dataset.update = 'ready';
    say(t('A new version of the colouring book is here.'), {
      action: { label: t('Reload'), onClick: function () { location.reload(); } } });
  });
  const registerWorker = async function () {
    let version = null;
    try {
      const response = await fetch('sw.js', { cache: 'no-store' });
      if (response.ok) version = ((await response.text()).match(/const VERSION = '([0-9A-Za-z-]+)'/) || [])[1] || null;
    } catch (offline) { /* the kept version runs */ }
    if (version === null) return;
    await navigator.serviceWorker.register('sw.js?v=' + version);
  };
  // Once the first frame is on the screen: the worker's fetching for the
  // offline copy does not slow the first screen down.
  const afterFirstFrame = function () {
    registerWorker().catch(function () { /* works online all the same */ });
    // A page left open for days looks again whenever it is shown.
    document.addEventListener('visibilitychange', function () {
      if (document.visibilityState === 'visible') registerWorker().catch(function () {});
    });
  };
  program.on('ready', function () {
    if (document.readyState === 'complete') afterFirstFrame();
    else window.addEventListener('load', afterFirstFrame);
  });
}
