// The page's side of the browser display (browser_host.h). Everything the
// display needs from the page goes through Module.zavovuPage, which the
// page supplies for one run: {draw(rgba, width, height, firstLine, lines,
// firstX, dots), viewWidth(), viewHeight(), sharp(), place(x, y, w, h),
// hints(text), toggleFullScreen(), sleep(timeoutMs, forKey, wake,
// keysWaiting)}, and
// optionally
// describe(what, announce, text), named(name) and steadyBlink(). A run the page has
// ended draws nothing and is never woken again.
mergeInto(LibraryManager.library, {
  zavovu_host_draw: function (rgba, width, height, firstLine, lastLine, firstX, endX) {
    var lines = lastLine - firstLine + 1;
    var bytes = new Uint8ClampedArray(HEAPU8.buffer, rgba + firstLine * width * 4, lines * width * 4);
    Module['zavovuPage'].draw(bytes, width, height, firstLine, lines, firstX, endX - firstX);
  },
  zavovu_host_view_width: function () { return Module['zavovuPage'].viewWidth(); },
  zavovu_host_view_height: function () { return Module['zavovuPage'].viewHeight(); },
  zavovu_host_sharp: function () { return Module['zavovuPage'].sharp() ? 1 : 0; },
  zavovu_host_place: function (x, y, width, height) { Module['zavovuPage'].place(x, y, width, height); },
  zavovu_host_key_hints: function (text, length) {
    Module['zavovuPage'].hints(UTF8ToString(text, length));
  },
  zavovu_host_toggle_full_screen: function () { Module['zavovuPage'].toggleFullScreen(); },
  // The page's words and its steady blink are optional: a page without
  // them gets none and blinks.
  zavovu_host_describe: function (what, announce, text) {
    var page = Module['zavovuPage'];
    if (page.describe) page.describe(UTF8ToString(what), UTF8ToString(announce), UTF8ToString(text));
  },
  zavovu_host_name: function (name) {
    var page = Module['zavovuPage'];
    if (page.named) page.named(UTF8ToString(name));
  },
  zavovu_host_steady_blink: function () {
    var page = Module['zavovuPage'];
    return page.steadyBlink && page.steadyBlink() ? 1 : 0;
  },
  zavovu_host_sleep: function (timeoutMs, forKey, keysWaiting) {
    return Asyncify.handleSleep(function (wakeUp) {
      Module['zavovuPage'].sleep(timeoutMs, forKey !== 0, wakeUp, keysWaiting);
    });
  },
});
