// Keys from the keyboard and from the touch pad, passed to the running
// program by sendKey(name, modifiers), which says whether the PC took the
// key. A pad button held down repeats as a PC keyboard's key does (half a
// second, then ten a second); whatever is held is let go when the page
// loses focus or is hidden, so no key runs on by itself.
(function (zavovu) {
  'use strict';

  // How the page passes modifiers to zavovu_key_down (browser_keys.h).
  var SHIFT = 1, CTRL = 2, ALT = 4, ALT_GRAPH = 8;
  // The PC keyboard's typematic defaults.
  var REPEAT_DELAY_MS = 500;
  var REPEAT_EVERY_MS = 100;

  function modifiersOf(event) {
    return (event.shiftKey ? SHIFT : 0) | (event.ctrlKey ? CTRL : 0) | (event.altKey ? ALT : 0) |
      (event.getModifierState && event.getModifierState('AltGraph') ? ALT_GRAPH : 0);
  }

  function connect(glass, pad, sendKey) {
    var held = null;

    glass.addEventListener('keydown', function (event) {
      if (event.isComposing) return;
      // A key the PC took is kept from the browser: no scrolling, no
      // shortcuts, no leaving the page on Backspace.
      if (sendKey(event.key, modifiersOf(event))) event.preventDefault();
    });
    glass.addEventListener('pointerdown', function () { glass.focus(); });

    function release() {
      if (!held) return;
      clearTimeout(held.timer);
      held = null;
    }

    function repeat() {
      if (!held) return;
      sendKey(held.key, 0);
      held.timer = setTimeout(repeat, REPEAT_EVERY_MS);
    }

    Array.prototype.forEach.call(pad.querySelectorAll('button'), function (button) {
      button.addEventListener('pointerdown', function (event) {
        event.preventDefault();
        release();
        held = { key: button.getAttribute('data-key'), timer: 0 };
        sendKey(held.key, 0);
        held.timer = setTimeout(repeat, REPEAT_DELAY_MS);
        glass.focus();
      });
      ['pointerup', 'pointercancel', 'pointerleave'].forEach(function (type) { button.addEventListener(type, release); });
      button.addEventListener('contextmenu', function (event) { event.preventDefault(); });
    });
    window.addEventListener('blur', release);
    document.addEventListener('visibilitychange', function () { if (document.hidden) release(); });

    // A screen that can be touched gets the pad, whatever the browser
    // calls itself.
    pad.hidden = !(navigator.maxTouchPoints > 0);
    document.body.classList.toggle('with-pad', !pad.hidden);

    return {
      // Home and End scroll an article; elsewhere they do nothing.
      showArticleKeys: function (on) {
        Array.prototype.forEach.call(pad.querySelectorAll('.article-key'), function (button) { button.hidden = !on; });
      },
      release: release,
    };
  }

  zavovu.connectKeys = connect;
})(window.zavovu = window.zavovu || {});
