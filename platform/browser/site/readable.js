// The page made readable: the screen's words as real page text beside the
// canvas, for a screen reader and for copying. The program describes its
// screen (what it shows, a line to announce, its text) through
// Module.zavovuPage.describe; this script mirrors that into the page:
// the canvas's label, a polite live region for the announcement, and the
// text, shown on the page by the "Text" switch. It also keeps the steady
// blink: on when the visitor's system asks for reduced motion, with a
// switch to override. zavovu.js hands each run over with attach().
(function () {
  'use strict';

  var canvas = document.getElementById('view');
  var glass = document.getElementById('glass');
  var nav = document.querySelector('header nav');
  var reducedMotion = window.matchMedia ? window.matchMedia('(prefers-reduced-motion: reduce)') : null;

  function element(tag, attributes, text) {
    var node = document.createElement(tag);
    Object.keys(attributes).forEach(function (name) { node.setAttribute(name, attributes[name]); });
    if (text) node.textContent = text;
    return node;
  }

  var textSwitch = element('button', { type: 'button', id: 'text-switch', 'aria-pressed': 'false',
                                       'aria-controls': 'screen-text' }, 'Text');
  var steadySwitch = element('button', { type: 'button', id: 'steady-switch', 'aria-pressed': 'false' },
                             'Steady blink');
  nav.appendChild(textSwitch);
  nav.appendChild(steadySwitch);

  // Always in the page for a screen reader; on screen only when asked for.
  var section = element('section', { id: 'screen-text', 'class': 'off-screen', 'aria-label': 'The screen as text' });
  var what = element('p', { id: 'screen-what' });
  var lines = element('pre', { id: 'screen-lines' });
  section.appendChild(what);
  section.appendChild(lines);
  var announcer = element('p', { id: 'screen-announce', 'class': 'off-screen', 'aria-live': 'polite',
                                 'aria-atomic': 'true' });
  glass.parentNode.insertBefore(section, glass.nextSibling);
  glass.parentNode.insertBefore(announcer, section);
  canvas.setAttribute('role', 'img');

  var active = null;
  // null: follow the system; true or false: the visitor's own choice.
  var steadyChoice = null;

  function steady() {
    if (steadyChoice !== null) return steadyChoice;
    return !!(reducedMotion && reducedMotion.matches);
  }

  function showSteady() {
    steadySwitch.setAttribute('aria-pressed', String(steady()));
  }

  function describe(whatText, announce, text) {
    canvas.setAttribute('aria-label', whatText);
    what.textContent = whatText;
    lines.textContent = text;
    if (announce) announcer.textContent = announce;
  }

  // Tells the running program, and wakes it so that it draws anew.
  function applySteady() {
    showSteady();
    var run = active && active.run;
    if (!run || !run.alive || !run.ready) return;
    active.module._zavovu_set_steady(steady() ? 1 : 0);
    if (active.page.wake) active.page.wake();
  }

  textSwitch.addEventListener('click', function () {
    var shown = textSwitch.getAttribute('aria-pressed') !== 'true';
    textSwitch.setAttribute('aria-pressed', String(shown));
    section.classList.toggle('off-screen', !shown);
    // The screen's room changed: the page fits the picture to it again, as
    // after any resize.
    window.dispatchEvent(new Event('resize'));
  });
  steadySwitch.addEventListener('click', function () {
    steadyChoice = !steady();
    applySteady();
    glass.focus();
  });
  if (reducedMotion) {
    var follow = function () { if (steadyChoice === null) applySteady(); };
    if (reducedMotion.addEventListener) reducedMotion.addEventListener('change', follow);
    else if (reducedMotion.addListener) reducedMotion.addListener(follow);
  }
  showSteady();

  window.zavovuReadable = {
    // A new run: its words replace the last run's, whose are never shown again.
    attach: function (run, module, page) {
      var mine = { run: run, module: module, page: page };
      active = mine;
      describe(run.name === 'picshow' ? "The picture program's screen" : "The magazine's screen", '', '');
      announcer.textContent = '';
      page.describe = function (whatText, announce, text) { if (active === mine) describe(whatText, announce, text); };
      page.steadyBlink = steady;
    },
    steady: steady,
  };
})();
