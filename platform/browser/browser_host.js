// The page's side of the browser display (browser_host.h). Everything the
// display needs from the page goes through Module.zavovuPage, supplied by
// the page when it starts a program: {canvas, viewWidth(), viewHeight(),
// place(x, y, w, h), toggleFullScreen(), presented(), slept(forKey)}, and
// optionally describe(what, announce, text) and steadyBlink().
mergeInto(LibraryManager.library, {
  zavovu_host_draw: function (rgba, width, height, firstLine, lastLine) {
    var page = Module['zavovuPage'];
    var canvas = page.canvas;
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
    }
    var lines = lastLine - firstLine + 1;
    var start = rgba + firstLine * width * 4;
    var bytes = new Uint8ClampedArray(HEAPU8.buffer, start, lines * width * 4);
    page.context.putImageData(new ImageData(bytes, width, lines), 0, firstLine);
    page.presented();
  },
  zavovu_host_view_width: function () { return Module['zavovuPage'].viewWidth(); },
  zavovu_host_view_height: function () { return Module['zavovuPage'].viewHeight(); },
  zavovu_host_place: function (x, y, width, height) { Module['zavovuPage'].place(x, y, width, height); },
  zavovu_host_toggle_full_screen: function () { Module['zavovuPage'].toggleFullScreen(); },
  // The page's words and its steady blink are optional: a page without
  // them gets none and blinks.
  zavovu_host_describe: function (what, announce, text) {
    var page = Module['zavovuPage'];
    if (page.describe) page.describe(UTF8ToString(what), UTF8ToString(announce), UTF8ToString(text));
  },
  zavovu_host_steady_blink: function () {
    var page = Module['zavovuPage'];
    return page.steadyBlink && page.steadyBlink() ? 1 : 0;
  },
  zavovu_host_sleep: function (timeoutMs, forKey) {
    return Asyncify.handleSleep(function (wakeUp) {
      var page = Module['zavovuPage'];
      var timer = 0;
      var woken = false;
      function wake() {
        if (woken) return;
        woken = true;
        if (timer) clearTimeout(timer);
        page.wake = null;
        page.sleeping = false;
        wakeUp();
      }
      // A timer never fires before its time, so a wait never ends early;
      // lateness is taken up by the next wait's absolute deadline.
      if (timeoutMs >= 0) timer = setTimeout(wake, Math.ceil(timeoutMs));
      page.sleeping = true;
      page.wake = wake;
      page.slept(forKey !== 0);
    });
  },
});
