// The page that plays the magazine and the picture. Each run is a fresh
// instance of the program's module (reader.js, picshow.js, loaded from
// beside this page); the program draws into the canvas through
// Module.zavovuPage and sleeps in the browser whenever it waits.
(function () {
  'use strict';

  var PROGRAMS = {
    reader: { script: 'reader.js', factory: 'StartReader', title: 'The magazine', dataFile: 'ZAVOVU.EXE' },
    picshow: { script: 'picshow.js', factory: 'StartPicshow', title: 'The picture' },
  };
  // How the page passes modifiers to zavovu_key_down (browser_keys.h).
  var SHIFT = 1, CTRL = 2, ALT = 4, ALT_GRAPH = 8;
  var KEY_NAME_BYTES = 64;
  // How many draw and key wait times the status keeps.
  var LOG = 2000;

  var glass = document.getElementById('glass');
  var canvas = document.getElementById('screen');
  var loading = document.getElementById('loading');
  var ended = document.getElementById('ended');
  var endedLine = document.getElementById('ended-line');
  var output = document.getElementById('output');
  var adapterChoice = document.getElementById('adapter-choice');
  var adapter = document.getElementById('adapter');
  var pad = document.getElementById('pad');
  var tabs = { reader: document.getElementById('show-reader'), picshow: document.getElementById('show-picture') };

  // What the tests and the curious may read: window.zavovu.
  var status = {
    program: null, running: false, exitCode: null, output: '', runs: 0,
    draws: 0, drawTimes: [], firstDrawAt: null, sleeping: false, keyWaitTimes: [], lastKeyAt: null,
  };
  var current = null;
  var loaded = {};

  function loadScript(name) {
    if (!loaded[name]) {
      loaded[name] = new Promise(function (resolve, reject) {
        var script = document.createElement('script');
        script.src = PROGRAMS[name].script;
        script.onload = resolve;
        script.onerror = function () { reject(new Error('cannot load ' + PROGRAMS[name].script)); };
        document.head.appendChild(script);
      });
    }
    return loaded[name];
  }

  function fetchDataFile(name) {
    // A data file that is missing here stays missing for the program,
    // which stops with its own run-time error as it would on a disk.
    return fetch(name, { cache: 'no-cache' })
      .then(function (response) { return response.ok ? response.arrayBuffer() : null; })
      .catch(function () { return null; });
  }

  // The host side of one run; a run that was left behind (another program
  // chosen) is never woken or drawn again.
  function makePage(run) {
    var page = {
      canvas: canvas,
      context: canvas.getContext('2d', { alpha: false }),
      wake: null,
      sleeping: false,
      viewWidth: function () { return glass.clientWidth; },
      viewHeight: function () { return glass.clientHeight; },
      place: function (x, y, w, h) {
        if (current !== run) return;
        canvas.style.left = x + 'px';
        canvas.style.top = y + 'px';
        canvas.style.width = w + 'px';
        canvas.style.height = h + 'px';
      },
      toggleFullScreen: toggleFullScreen,
      presented: function () {
        var now = performance.now();
        status.draws++;
        if (status.firstDrawAt === null) status.firstDrawAt = now;
        status.drawTimes.push(now);
        if (status.drawTimes.length > LOG) status.drawTimes.shift();
        loading.hidden = true;
      },
      slept: function (forKey) {
        if (current !== run || !forKey) return;
        status.keyWaitTimes.push(performance.now());
        if (status.keyWaitTimes.length > LOG) status.keyWaitTimes.shift();
      },
    };
    Object.defineProperty(page, 'sleeping', {
      get: function () { return status.sleeping; },
      set: function (value) { if (current === run) status.sleeping = value; },
    });
    return page;
  }

  function start(name) {
    var run = { name: name, module: null, ready: false, alive: true };
    if (current) current.alive = false;
    current = run;
    status.program = name;
    status.running = true;
    status.exitCode = null;
    status.output = '';
    status.runs++;
    status.sleeping = false;
    output.textContent = '';
    ended.hidden = true;
    loading.hidden = false;
    loading.textContent = 'Loading ' + PROGRAMS[name].title.toLowerCase() + '…';
    Object.keys(tabs).forEach(function (key) { tabs[key].setAttribute('aria-pressed', String(key === name)); });
    adapterChoice.hidden = name !== 'picshow';
    var chosenAdapter = adapter.value;
    var data = PROGRAMS[name].dataFile ? fetchDataFile(PROGRAMS[name].dataFile) : Promise.resolve(null);
    Promise.all([loadScript(name), data]).then(function (results) {
      if (current !== run) return;
      var bytes = results[1];
      var page = makePage(run);
      var module = {
        zavovuPage: page,
        print: function (text) { if (current === run) write(text + '\n'); },
        printErr: function (text) { if (current === run) write(text + '\n'); },
        preRun: [function () {
          module.ENV.PC_ADAPTER = chosenAdapter;
          if (bytes) module.FS.writeFile('/' + PROGRAMS[name].dataFile, new Uint8Array(bytes));
        }],
        // main is called here rather than by the runtime, so that its
        // return after any number of waits still reaches the page.
        noInitialRun: true,
        onRuntimeInitialized: function () {
          run.ready = true;
          Promise.resolve(module.ccall('main', 'number', [], [], { async: true })).then(
            function (code) { finish(run, code); },
            function (error) { finish(run, null, String(error)); });
        },
        onAbort: function (what) { finish(run, null, String(what)); },
      };
      run.module = module;
      // The screen's words and the steady blink (readable.js).
      if (window.zavovuReadable) window.zavovuReadable.attach(run, module, page);
      window[PROGRAMS[name].factory](module);
      glass.focus();
    }).catch(function (error) {
      if (current === run) finish(run, null, error.message);
    });
  }

  function write(text) {
    // The programs end their lines as DOS does, CR LF.
    status.output += text.replace(/\r/g, '');
    output.textContent = status.output;
  }

  function finish(run, code, problem) {
    if (!run.alive) return;
    run.alive = false;
    if (current !== run) return;
    status.running = false;
    status.exitCode = code;
    status.sleeping = false;
    var title = PROGRAMS[run.name].title;
    if (problem) endedLine.textContent = title + ' could not run: ' + problem;
    else if (code === 255) endedLine.textContent = title + ' was ended by Ctrl-C (exit code 255).';
    else endedLine.textContent = title + ' has ended (exit code ' + code + ').';
    ended.hidden = false;
    loading.hidden = true;
    document.getElementById('again').focus();
  }

  // Passes one key to the running program; true when the PC took it.
  function sendKey(name, modifiers) {
    var run = current;
    if (!run || !run.alive || !run.ready) return false;
    var module = run.module;
    module.stringToUTF8(name, module._zavovu_key_name(), KEY_NAME_BYTES);
    status.lastKeyAt = performance.now();
    var used = module._zavovu_key_down(modifiers) !== 0;
    if (used && module.zavovuPage.wake) module.zavovuPage.wake();
    return used;
  }

  function modifiersOf(event) {
    return (event.shiftKey ? SHIFT : 0) | (event.ctrlKey ? CTRL : 0) | (event.altKey ? ALT : 0) |
      (event.getModifierState && event.getModifierState('AltGraph') ? ALT_GRAPH : 0);
  }

  function toggleFullScreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen();
    } else if (glass.requestFullscreen) {
      glass.requestFullscreen().catch(function () {});
    }
  }

  function refit() {
    var run = current;
    if (run && run.alive && run.ready) run.module._zavovu_refit();
  }

  glass.addEventListener('keydown', function (event) {
    if (event.isComposing) return;
    // A key the PC took is kept from the browser: no scrolling, no
    // shortcuts, no leaving the page on Backspace.
    if (sendKey(event.key, modifiersOf(event))) event.preventDefault();
  });
  glass.addEventListener('pointerdown', function () { glass.focus(); });
  window.addEventListener('resize', refit);
  document.addEventListener('fullscreenchange', refit);
  document.getElementById('full-screen').addEventListener('click', function () {
    toggleFullScreen();
    glass.focus();
  });
  document.getElementById('again').addEventListener('click', function () { start(status.program); });
  tabs.reader.addEventListener('click', function () { start('reader'); });
  tabs.picshow.addEventListener('click', function () { start('picshow'); });
  adapter.addEventListener('change', function () { start('picshow'); });

  // Phones and tablets get the keys the magazine needs as buttons.
  if (navigator.maxTouchPoints > 0 || 'ontouchstart' in window) pad.hidden = false;
  Array.prototype.forEach.call(pad.querySelectorAll('button'), function (button) {
    button.addEventListener('pointerdown', function (event) {
      event.preventDefault();
      sendKey(button.getAttribute('data-key'), 0);
      glass.focus();
    });
  });

  window.zavovu = { status: status, start: start, sendKey: sendKey };
  var wanted = /(?:^|[?&#])program=picshow(?:&|$)/.test(location.search + location.hash) ? 'picshow' : 'reader';
  start(wanted);
})();
