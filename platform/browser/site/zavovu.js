// The page that plays the magazine and the picture. Each run is a fresh
// instance of the program's module (reader.js, picshow.js, loaded from
// beside this page), started for what the address names. There is one run
// at a time: a new one ends the last first, wherever it was (loading, in a
// delay, waiting for a key), and a run that was ended draws nothing and is
// never woken again.
//
// window.zavovu.status is what tests and the curious read (among it
// keysWaiting, the keys typed that the program has not read, and named,
// the addresses the magazine moved to by itself, in order), and
// window.zavovu.picture() the exact picture shown ({width, height, data},
// RGBA). Scripts of the
// page's own that follow the screen listen on window.zavovu.events:
// "run" (detail: the route), "draw" (after each change to the picture),
// "hints" (detail: the program's line of key hints) and "end" (detail:
// the exit code, or null when the run could not go on); window.zavovu.
// currentRun() is the running program's module and its route.
(function (zavovu) {
  'use strict';

  var PROGRAMS = {
    reader: { script: 'reader.js', factory: 'StartReader', title: 'The magazine', dataFile: 'ZAVOVU.EXE', help: '' },
    picshow: { script: 'picshow.js', factory: 'StartPicshow', title: 'The picture',
               help: 'Any key ends the picture; on a card other than a VGA it says why it cannot show it.' },
  };
  var KEY_NAME_BYTES = 64;
  var FULL_SCREEN_HELP = 'F11 or Alt+Enter: full screen.';
  // How many draw and key wait times the status keeps.
  var LOG = 2000;

  var element = function (id) { return document.getElementById(id); };
  var glass = element('glass');
  var loading = element('loading');
  var ended = element('ended');
  var output = element('output');
  var adapterChoice = element('adapter-choice');
  var adapter = element('adapter');
  var scaling = element('scaling');
  var keysHelp = element('keys-help');
  var tabs = { reader: element('show-reader'), picshow: element('show-picture') };
  var view = zavovu.createView(glass, element('view'), element('leave-full-page'));
  var keys = zavovu.connectKeys(glass, element('pad'), sendKey);
  var events = new EventTarget();

  var status = {
    program: null, route: null, running: false, exitCode: null, output: '', runs: 0, hints: '', keys: 0,
    draws: 0, drawTimes: [], firstDrawAt: null, sleeping: false, timerSet: false, keyWaitTimes: [], lastKeyAt: null,
    keysWaiting: 0, named: [],
  };
  var current = null;
  var loaded = {};

  function announce(type, detail) { events.dispatchEvent(new CustomEvent(type, { detail: detail })); }

  function log(list, time) {
    list.push(time);
    if (list.length > LOG) list.shift();
  }

  function loadScript(name) {
    if (!loaded[name]) {
      loaded[name] = new Promise(function (resolve, reject) {
        var script = document.createElement('script');
        script.src = PROGRAMS[name].script;
        script.onload = resolve;
        script.onerror = function () {
          delete loaded[name];
          reject(new Error('cannot load ' + PROGRAMS[name].script));
        };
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

  function showHelp(hints) {
    var parts = [];
    if (hints) parts.push(hints.trim().replace(/ {2,}/g, ' · '));
    if (status.program && PROGRAMS[status.program].help) parts.push(PROGRAMS[status.program].help);
    parts.push(FULL_SCREEN_HELP);
    keysHelp.textContent = parts.join(' · ');
    keys.showArticleKeys(/\bHome\b/.test(hints || ''));
  }

  // A run's timer is set only while the page is seen: a hidden page draws
  // nothing and keeps no timer, and wakes its program when it is seen
  // again, which then finds how much of its wait is left.
  function arm(run) {
    if (run.timer) clearTimeout(run.timer);
    run.timer = 0;
    if (run.wake && run.timeoutMs >= 0 && !document.hidden) {
      run.timer = setTimeout(run.wake, Math.max(0, Math.ceil(run.dueAt - performance.now())));
    }
    if (current === run) status.timerSet = run.timer !== 0;
  }

  // The host side of one run (browser_host.js). Its wake() is the
  // sleeping program's, for the page's other scripts.
  function makePage(run) {
    var page = {
      draw: function (bytes, width, height, firstLine, lines, firstX, dots) {
        if (current !== run) return;
        view.draw(bytes, width, height, firstLine, lines, firstX, dots);
        // The bands of one present are one draw, counted once it is done.
        if (run.drawing) return;
        run.drawing = true;
        Promise.resolve().then(function () {
          run.drawing = false;
          var now = performance.now();
          status.draws++;
          if (status.firstDrawAt === null) status.firstDrawAt = now;
          log(status.drawTimes, now);
          if (!loading.hidden) loading.hidden = true;
          announce('draw');
        });
      },
      viewWidth: view.width,
      viewHeight: view.height,
      sharp: view.sharp,
      place: function (x, y, w, h) { if (current === run) view.place(x, y, w, h); },
      hints: function (text) {
        if (current !== run) return;
        status.hints = text;
        showHelp(text);
        announce('hints', text);
      },
      toggleFullScreen: view.toggleFullScreen,
      // The magazine names what it shows as a link would ("3.1" for an
      // article, "" for the board and the menus), and the address follows
      // as a new step of the history, so Back shows the last thing again.
      // Not once the address has moved on (a link, Back): the run that
      // names is about to give way to what the address names.
      named: function (name) {
        if (current !== run || !zavovu.address.same(zavovu.address.current(), run.route)) return;
        var route = { program: run.name, open: name || null };
        if (zavovu.address.same(route, run.route)) return;
        run.route = route;
        status.route = zavovu.address.format(route);
        log(status.named, status.route);
        zavovu.address.show(route, false);
      },
      sleep: function (timeoutMs, forKey, wakeUp, keysWaiting) {
        // An ended run sleeps for good.
        if (current !== run || !run.alive) return;
        var wake = function () {
          if (run.wake !== wake) return;
          run.wake = null;
          arm(run);
          status.sleeping = false;
          wakeUp();
        };
        run.wake = wake;
        run.slept = true;
        run.timeoutMs = timeoutMs;
        run.dueAt = performance.now() + timeoutMs;
        arm(run);
        status.sleeping = true;
        status.keysWaiting = keysWaiting + run.pending.length;
        if (forKey) log(status.keyWaitTimes, performance.now());
        // The keys typed while the program loaded, now that it reads them.
        if (run.pending.length) Promise.resolve().then(function () { flushKeys(run); });
      },
    };
    Object.defineProperty(page, 'wake', { get: function () { return run.wake; } });
    return page;
  }

  // Ends a run wherever it is: it is never drawn or woken again.
  function end(run) {
    if (!run) return;
    run.alive = false;
    run.wake = null;
    arm(run);
  }

  // argv for main, in the module's memory.
  function callMain(module, name, args) {
    var argv = [name].concat(args);
    var table = module._malloc(4 * (argv.length + 1));
    argv.forEach(function (arg, i) {
      var size = module.lengthBytesUTF8(arg) + 1;
      var text = module._malloc(size);
      module.stringToUTF8(arg, text, size);
      module.HEAP32[(table >> 2) + i] = text;
    });
    module.HEAP32[(table >> 2) + argv.length] = 0;
    return module.ccall('main', 'number', ['number', 'number'], [argv.length, table], { async: true });
  }

  function start(route) {
    end(current);
    var name = route.program;
    var run = { name: name, route: route, module: null, ready: false, alive: true, pending: [], slept: false, drawing: false,
                wake: null, timer: 0, timeoutMs: -1, dueAt: 0 };
    current = run;
    status.program = name;
    status.route = zavovu.address.format(route);
    status.running = true;
    status.exitCode = null;
    status.output = '';
    status.runs++;
    status.sleeping = false;
    status.keysWaiting = 0;
    status.hints = '';
    output.textContent = '';
    ended.hidden = true;
    view.clear();
    loading.hidden = false;
    loading.textContent = 'Loading ' + PROGRAMS[name].title.toLowerCase() + '…';
    Object.keys(tabs).forEach(function (key) {
      if (key === name) tabs[key].setAttribute('aria-current', 'page');
      else tabs[key].removeAttribute('aria-current');
    });
    adapterChoice.hidden = name !== 'picshow';
    if (route.adapter) adapter.value = route.adapter;
    showHelp('');
    announce('run', route);
    var args = route.open ? ['--open', route.open] : [];
    var data = PROGRAMS[name].dataFile ? fetchDataFile(PROGRAMS[name].dataFile) : Promise.resolve(null);
    Promise.all([loadScript(name), data]).then(function (results) {
      if (current !== run) return;
      var bytes = results[1];
      var module = {
        zavovuPage: makePage(run),
        print: function (text) { if (current === run) write(text + '\n'); },
        printErr: function (text) { if (current === run) write(text + '\n'); },
        preRun: [function () {
          if (route.adapter) module.ENV.PC_ADAPTER = route.adapter;
          if (bytes) module.FS.writeFile('/' + PROGRAMS[name].dataFile, new Uint8Array(bytes));
        }],
        // main is called here rather than by the runtime, so that its
        // return after any number of waits still reaches the page.
        noInitialRun: true,
        onRuntimeInitialized: function () {
          if (current !== run) return;
          run.ready = true;
          Promise.resolve(callMain(module, name, args)).then(
            function (code) { finish(run, code); },
            function (error) { finish(run, null, String(error)); });
        },
        onAbort: function (what) { finish(run, null, String(what)); },
      };
      run.module = module;
      // The screen's words and the steady blink (readable.js).
      if (window.zavovuReadable) window.zavovuReadable.attach(run, module, module.zavovuPage);
      window[PROGRAMS[name].factory](module);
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
    end(run);
    if (current !== run) return;
    status.running = false;
    status.exitCode = code;
    status.sleeping = false;
    var title = PROGRAMS[run.name].title;
    var line = element('ended-line');
    if (problem) line.textContent = title + ' could not run: ' + problem;
    else if (code === 255) line.textContent = title + ' was ended by Ctrl-C (exit code 255).';
    else line.textContent = title + ' has ended (exit code ' + code + ').';
    ended.hidden = false;
    loading.hidden = true;
    // The focus stays on the glass: keys typed on after the end must not
    // press Start again by surprise.
    keys.release();
    announce('end', problem ? null : code);
  }

  function deliver(run, name, modifiers) {
    var module = run.module;
    module.stringToUTF8(name, module._zavovu_key_name(), KEY_NAME_BYTES);
    status.lastKeyAt = performance.now();
    status.keys++;
    var used = module._zavovu_key_down(modifiers) !== 0;
    // Unread until the program's next sleep says otherwise.
    if (used) status.keysWaiting++;
    if (used && run.wake) run.wake();
    return used;
  }

  function flushKeys(run) {
    while (current === run && run.alive && run.pending.length) {
      var key = run.pending.shift();
      deliver(run, key.name, key.modifiers);
    }
  }

  // Passes one key to the running program; true when the PC took it. Keys
  // typed before it reads any wait for it, in order.
  function sendKey(name, modifiers) {
    var run = current;
    if (!run || !run.alive) return false;
    if (!run.slept) {
      run.pending.push({ name: name, modifiers: modifiers });
      status.keysWaiting++;
      return false;
    }
    flushKeys(run);
    return deliver(run, name, modifiers);
  }

  function refit() {
    var run = current;
    if (run && run.alive && run.ready) run.module._zavovu_refit();
  }
  view.onChange(refit);

  // Shows what a route names, as a new step of the history.
  function navigate(route) {
    if (!zavovu.address.same(route, zavovu.address.current())) zavovu.address.show(route, false);
    start(route);
  }

  // Whatever the address comes to name (a link, the back button) is shown.
  function follow() {
    var route = zavovu.address.current();
    if (!current || !zavovu.address.same(route, current.route)) start(route);
  }
  window.addEventListener('hashchange', follow);
  window.addEventListener('popstate', follow);

  document.addEventListener('visibilitychange', function () {
    var run = current;
    if (!run || !run.alive) return;
    if (document.hidden) arm(run);
    else if (run.wake) run.wake();
  });

  tabs.reader.addEventListener('click', function (event) {
    event.preventDefault();
    navigate({ program: 'reader', open: null });
    glass.focus();
  });
  tabs.picshow.addEventListener('click', function (event) {
    event.preventDefault();
    navigate({ program: 'picshow', adapter: adapter.value });
    glass.focus();
  });
  adapter.addEventListener('change', function () {
    navigate({ program: 'picshow', adapter: adapter.value });
    glass.focus();
  });
  element('again').addEventListener('click', function () {
    start(current ? current.route : zavovu.address.current());
    glass.focus();
  });
  element('full-screen').addEventListener('click', function () {
    view.toggleFullScreen();
    glass.focus();
  });
  scaling.value = view.scaling();
  scaling.addEventListener('change', function () { view.setScaling(scaling.value); });

  zavovu.status = status;
  zavovu.events = events;
  zavovu.start = start;
  zavovu.sendKey = sendKey;
  zavovu.picture = view.picture;
  zavovu.currentRun = function () { return current && { module: current.module, route: current.route }; };
  start(zavovu.address.current());
  glass.focus();
})(window.zavovu = window.zavovu || {});
