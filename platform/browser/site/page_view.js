// The PC's screen in the page. The program draws into #screen at the
// mode's own resolution (640x400 text, 320x200 for the picture), which
// stays the exact picture; #view shows it. "Sharp" fills the glass: #view
// holds the picture enlarged by whole multiples, dot for dot, and the
// browser smooths only the rest of the way to the size placed, so no dot
// comes out wider than its neighbour and none is blurred across. "Exact
// pixels" shows whole multiples of the 4:3 glass only, dot for dot. The
// choice is kept for the visitor. Full screen is the Fullscreen API where
// the browser has it, otherwise the glass fills the page.
(function (zavovu) {
  'use strict';

  var SCALING_KEY = 'zavovu.scaling';
  var BLANK_WIDTH = 640;
  var BLANK_HEIGHT = 400;

  function create(glass, screen, view, leaveFullPage) {
    var screenContext = screen.getContext('2d', { alpha: false });
    var viewContext = view.getContext('2d', { alpha: false });
    var step = { x: 1, y: 1 };
    var listeners = [];

    function storedScaling() {
      try { return localStorage.getItem(SCALING_KEY) === 'exact' ? 'exact' : 'sharp'; } catch (e) { return 'sharp'; }
    }
    var scaling = storedScaling();

    function copyToView(firstLine, lines) {
      viewContext.imageSmoothingEnabled = false;
      viewContext.drawImage(screen, 0, firstLine, screen.width, lines,
                            0, firstLine * step.y, screen.width * step.x, lines * step.y);
    }

    function resizeView() {
      var width = screen.width * step.x;
      var height = screen.height * step.y;
      if (view.width !== width || view.height !== height) {
        view.width = width;
        view.height = height;
      }
      copyToView(0, screen.height);
    }

    // Lines of an RGBA picture of width x height, from firstLine on.
    function draw(bytes, width, height, firstLine, lines) {
      if (screen.width !== width || screen.height !== height) {
        screen.width = width;
        screen.height = height;
        resizeView();
      }
      screenContext.putImageData(new ImageData(bytes, width, lines), 0, firstLine);
      copyToView(firstLine, lines);
    }

    // Where the program placed its picture in the glass, in CSS pixels.
    function place(x, y, w, h) {
      var sharp = scaling === 'sharp';
      step = sharp ? { x: Math.max(1, Math.floor(w / screen.width)), y: Math.max(1, Math.floor(h / screen.height)) }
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
      screen.width = BLANK_WIDTH;
      screen.height = BLANK_HEIGHT;
      screenContext.fillStyle = '#000';
      screenContext.fillRect(0, 0, BLANK_WIDTH, BLANK_HEIGHT);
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
