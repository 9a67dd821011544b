// The PC's screen in the page. The program's picture at the mode's own
// resolution (640x400 text, 320x200 for the picture) is kept exact, for
// the page's own reading (picture()), and shown in the canvas #view:
// "sharp" fills the glass, #view holding the picture enlarged by the
// whole multiple just above the size placed, dot for dot, and the browser
// smoothing it the rest of the way down, so no dot comes out wider than
// its neighbour and none is blurred but at its edge; "exact pixels" shows whole multiples of the
// 4:3 glass only, dot for dot. The choice is kept for the visitor. Each
// change is one putImageData of the lines that changed, the cheapest a
// canvas takes. Full screen is the Fullscreen API where the browser has
// it, otherwise the glass fills the page.
(function (zavovu) {
  'use strict';

  var SCALING_KEY = 'zavovu.scaling';
  var BLANK_WIDTH = 640;
  var BLANK_HEIGHT = 400;

  function create(glass, view, leaveFullPage) {
    // Desynchronized: each change goes from the canvas to the compositor
    // as a frame of its own, without a frame of the whole page (style,
    // layout, paint, commit) around it; a blink's turn then costs about
    // half as much. The picture is the same.
    var viewContext = view.getContext('2d', { alpha: false, desynchronized: true });
    var picture = blankPicture(BLANK_WIDTH, BLANK_HEIGHT);
    var step = { x: 1, y: 1 };
    var listeners = [];

    // Opaque black.
    function blankPicture(width, height) {
      var data = new Uint8ClampedArray(width * height * 4);
      new Uint32Array(data.buffer).fill(0xFF000000);
      return { width: width, height: height, data: data };
    }

    function storedScaling() {
      try { return localStorage.getItem(SCALING_KEY) === 'exact' ? 'exact' : 'sharp'; } catch (e) { return 'sharp'; }
    }
    var scaling = storedScaling();

    // A band of the picture (lines from firstLine, dots from firstX) into
    // #view, each dot step.x by step.y.
    function paint(firstLine, lines, firstX, dots) {
      var width = picture.width;
      if (step.x === 1 && step.y === 1) {
        var start = firstLine * width * 4;
        var rows = new ImageData(picture.data.subarray(start, start + lines * width * 4), width, lines);
        viewContext.putImageData(rows, 0, firstLine, firstX, 0, dots, lines);
        return;
      }
      var outWidth = dots * step.x;
      var image = new ImageData(outWidth, lines * step.y);
      var source = new Uint32Array(picture.data.buffer);
      var out = new Uint32Array(image.data.buffer);
      for (var y = 0; y < lines; y++) {
        var row = y * step.y * outWidth;
        var from = (firstLine + y) * width + firstX;
        for (var x = 0, at = row; x < dots; x++) {
          var dot = source[from + x];
          for (var i = 0; i < step.x; i++) out[at++] = dot;
        }
        for (var j = 1; j < step.y; j++) out.copyWithin(row + j * outWidth, row, row + outWidth);
      }
      viewContext.putImageData(image, firstX * step.x, firstLine * step.y);
    }

    function resizeView() {
      var width = picture.width * step.x;
      var height = picture.height * step.y;
      if (view.width !== width || view.height !== height) {
        view.width = width;
        view.height = height;
      }
      paint(0, picture.height, 0, picture.width);
    }

    // Dots firstX.. of lines firstLine.. of an RGBA picture of width x
    // height; the rest of those lines in bytes is not the picture's.
    function draw(bytes, width, height, firstLine, lines, firstX, dots) {
      var resized = picture.width !== width || picture.height !== height;
      if (resized) picture = blankPicture(width, height);
      for (var y = 0; y < lines; y++) {
        var from = (y * width + firstX) * 4;
        picture.data.set(bytes.subarray(from, from + dots * 4), ((firstLine + y) * width + firstX) * 4);
      }
      if (resized) resizeView();
      else paint(firstLine, lines, firstX, dots);
    }

    // Where the program placed its picture in the glass, in CSS pixels.
    function place(x, y, w, h) {
      var sharp = scaling === 'sharp';
      step = sharp ? { x: Math.max(1, Math.ceil(w / picture.width)), y: Math.max(1, Math.ceil(h / picture.height)) }
        : { x: 1, y: 1 };
      view.className = sharp ? 'sharp' : 'exact';
      view.style.left = x + 'px';
      view.style.top = y + 'px';
      view.style.width = w + 'px';
      view.style.height = h + 'px';
      resizeView();
    }

    // Black, as the glass is between two programs: nothing of the last
    // run's picture stays.
    function clear() {
      picture = blankPicture(BLANK_WIDTH, BLANK_HEIGHT);
      resizeView();
    }

    function setScaling(value) {
      scaling = value === 'exact' ? 'exact' : 'sharp';
      try { localStorage.setItem(SCALING_KEY, scaling); } catch (e) { /* kept for this visit only */ }
      changed();
    }

    // Every change of the room the picture has: the program fits it again.
    function changed() { listeners.forEach(function (listener) { listener(); }); }

    function fullScreenAvailable() { return !!(document.fullscreenEnabled && glass.requestFullscreen); }

    function setFullPage(on) {
      document.body.classList.toggle('full-page', on);
      leaveFullPage.hidden = !on;
      changed();
    }

    function toggleFullScreen() {
      if (document.fullscreenElement) {
        document.exitFullscreen();
      } else if (document.body.classList.contains('full-page')) {
        setFullPage(false);
      } else if (fullScreenAvailable()) {
        glass.requestFullscreen().catch(function () { setFullPage(true); });
      } else {
        setFullPage(true);
      }
    }

    leaveFullPage.addEventListener('click', function () { setFullPage(false); glass.focus(); });
    window.addEventListener('resize', changed);
    document.addEventListener('fullscreenchange', changed);
    if (window.ResizeObserver) new ResizeObserver(changed).observe(glass);

    return {
      picture: function () { return picture; },
      draw: draw, place: place, clear: clear, toggleFullScreen: toggleFullScreen,
      sharp: function () { return scaling === 'sharp'; },
      scaling: function () { return scaling; },
      setScaling: setScaling,
      width: function () { return glass.clientWidth; },
      height: function () { return glass.clientHeight; },
      onChange: function (listener) { listeners.push(listener); },
    };
  }

  zavovu.createView = create;
})(window.zavovu = window.zavovu || {});
