// The browser backend's calls into the page. The page's script (page.js)
// provides Module.pembolPage with the canvas, the input queue and the waits;
// these functions only pass the calls on.
mergeInto(LibraryManager.library, {
  pembol_js_open: function (title) {
    return Module.pembolPage.open(UTF8ToString(title)) ? 1 : 0;
  },
  pembol_js_close: function () {
    Module.pembolPage.close();
  },
  pembol_js_present: function (rgba) {
    Module.pembolPage.present(HEAPU8.subarray(rgba, rgba + 640 * 480 * 4));
  },
  pembol_js_take: function (fields) {
    var event = Module.pembolPage.take();
    if (!event) return 0;
    HEAP32[(fields >> 2) + 0] = event.kind;
    HEAP32[(fields >> 2) + 1] = event.x | 0;
    HEAP32[(fields >> 2) + 2] = event.y | 0;
    HEAP32[(fields >> 2) + 3] = event.buttons | 0;
    HEAP32[(fields >> 2) + 4] = event.code | 0;
    HEAP32[(fields >> 2) + 5] = event.command | 0;
    HEAP32[(fields >> 2) + 6] = event.repeat ? 1 : 0;
    return 1;
  },
  // The one wait of the program: its stack is put aside (Asyncify) and the
  // browser runs until the page wakes it.
  pembol_js_wait: function (ms) {
    return Asyncify.handleSleep(function (wakeUp) {
      Module.pembolPage.wait(ms, function () { wakeUp(0); });
    });
  },
  // Whether the folder holds every picture of the site, and the wait for it
  // (Asyncify, as above) when it does not yet.
  pembol_js_folder_whole: function () {
    return Module.pembolPage.folderWhole() ? 1 : 0;
  },
  pembol_js_folder_wait: function () {
    return Asyncify.handleSleep(function (wakeUp) {
      Module.pembolPage.folderWait(function () { wakeUp(0); });
    });
  },
  pembol_js_cursor: function (visible) {
    Module.pembolPage.cursor(visible !== 0);
  },
  pembol_js_pointer: function (x, y) {
    Module.pembolPage.pointer(x, y);
  },
  pembol_js_ended: function (code) {
    Module.pembolPage.ended(code);
  },
  pembol_js_notice: function (text) {
    Module.pembolPage.notice(UTF8ToString(text));
  },
  pembol_js_full_screen: function () {
    return Module.pembolPage.fullScreen() ? 1 : 0;
  },
  pembol_js_toggle_full_screen: function () {
    Module.pembolPage.toggleFullScreen();
  },
  pembol_js_leave_full_screen: function () {
    Module.pembolPage.leaveFullScreen();
  },
  pembol_js_refused: function (text) {
    Module.pembolPage.refused(UTF8ToString(text));
  },
  pembol_js_download: function (name, bytes, size) {
    Module.pembolPage.download(UTF8ToString(name), HEAPU8.slice(bytes, bytes + size));
  },
  pembol_js_keep_colouring: function (key, bytes, size) {
    Module.pembolPage.keepColouring(UTF8ToString(key), HEAPU8.slice(bytes, bytes + size));
  },
});
