// The page's side of the browser display (browser_host.h). Everything the
// display needs from the page goes through Module.zavovuPage, which the
// page supplies for one run: {draw(rgba, width, height, firstLine, lines),
// viewWidth(), viewHeight(), sharp(), place(x, y, w, h), hints(text),
// toggleFullScreen(), sleep(timeoutMs, forKey, wake)}. A run the page has
// ended draws nothing and is never woken again.
mergeInto(LibraryManager.library, {
  zavovu_host_draw: function (rgba, width, height, firstLine, lastLine) {
    var lines = lastLine - firstLine + 1;
    var bytes = new Uint8ClampedArray(HEAPU8.buffer, rgba + firstLine * width * 4, lines * width * 4);
    Module['zavovuPage'].draw(bytes, width, height, firstLine, lines);
  },
  zavovu_host_view_width: function () { return Module['zavovuPage'].viewWidth(); },
  zavovu_host_view_height: function () { return Module['zavovuPage'].viewHeight(); },
  zavovu_host_sharp: function () { return Module['zavovuPage'].sharp() ? 1 : 0; },
  zavovu_host_place: function (x, y, width, height) { Module['zavovuPage'].place(x, y, width, height); },
  zavovu_host_key_hints: function (text, length) {
    Module['zavovuPage'].hints(UTF8ToString(text, length));
  },
  zavovu_host_toggle_full_screen: function () { Module['zavovuPage'].toggleFullScreen(); },
  zavovu_host_sleep: function (timeoutMs, forKey) {
    return Asyncify.handleSleep(function (wakeUp) {
      Module['zavovuPage'].sleep(timeoutMs, forKey !== 0, wakeUp);
    });
  },
});
