// What the browser tests share: the site served on the loopback address,
// the system's Chromium driven by puppeteer-core, keys typed as the
// headless display's key scripts name them, and the native programs run
// headless for the pictures the page must match dot for dot.
'use strict';

const assert = require('node:assert');
const { execFileSync, spawnSync } = require('child_process');
const { createRequire } = require('module');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { before, after } = require('node:test');
const { serveSite, LOOPBACK } = require('./static_server.cjs');

// Set by tests/web.cmake.
const SITE = process.env.ZAVOVU_SITE;
const BIN = process.env.ZAVOVU_BIN;
const TOOLS = process.env.ZAVOVU_TOOLS;
const MODULES = process.env.ZAVOVU_WEB_MODULES;
const OUT = process.env.ZAVOVU_WEB_OUT || os.tmpdir();
const CHROMIUM = process.env.ZAVOVU_CHROMIUM || '/usr/bin/chromium';
// CTest's code for a skipped test.
const SKIP = 77;
// Generous: the machine may be slow and loaded.
const DEADLINE_MS = 30000;

function puppeteer() {
  return createRequire(path.join(MODULES, 'index.js'))('puppeteer-core');
}

// The browser, or a skip with one line when Chromium cannot start here.
async function launchChromium() {
  for (const [name, value] of [['ZAVOVU_SITE', SITE], ['ZAVOVU_BIN', BIN], ['ZAVOVU_WEB_MODULES', MODULES]]) {
    if (!value || !fs.existsSync(value)) throw new Error(`${name} (${value}) is missing: run scripts/install-packages, then build with cmake --build --preset ci`);
  }
  if (!fs.existsSync(path.join(SITE, 'index.html'))) throw new Error(`no site in ${SITE}: run scripts/build-web`);
  try {
    return await puppeteer().launch({
      executablePath: CHROMIUM,
      headless: true,
      args: ['--no-sandbox', '--disable-dev-shm-usage', '--no-first-run', '--disable-background-networking',
             '--disable-component-update', '--disable-sync', '--disable-default-apps'],
    });
  } catch (error) {
    console.log(`SKIP: Chromium (${CHROMIUM}) cannot start: ${String(error.message).split('\n')[0]}`);
    process.exit(SKIP);
  }
}

// One served site and one browser for a test file; every request any page
// makes is kept, to prove none leaves the loopback address.
async function openSession() {
  // The browser first: a run that cannot have one (no test tools) ends at
  // once with its reason, with no server left open to keep it alive.
  const browser = await launchChromium();
  const { server, url } = await serveSite(SITE);
  const requests = [];
  const session = {
    url, browser, requests,
    async newPage(options = {}) {
      const page = await browser.newPage();
      await page.setViewport({ width: options.width || 1024, height: options.height || 768,
                               hasTouch: !!options.touch, isMobile: !!options.touch });
      page.on('request', (request) => requests.push(request.url()));
      page.on('pageerror', (error) => console.log(`page error: ${error.message}`));
      // Media features the visitor's system reports (reduced motion), from the start.
      if (options.media) await page.emulateMediaFeatures(options.media);
      if (options.intercept) {
        // The page's own requests, not the service worker's kept copies.
        await page.setBypassServiceWorker(true);
        await page.setRequestInterception(true);
        page.on('request', (request) => {
          const answer = options.intercept(request.url());
          if (answer) request.respond(answer);
          else request.continue();
        });
      }
      await page.goto(url + (options.query || ''), { waitUntil: 'load' });
      return page;
    },
    // The server gone, as when the visitor is offline.
    async stopServer() {
      await new Promise((resolve) => {
        server.close(resolve);
        server.closeAllConnections();
      });
    },
    async close() {
      await browser.close();
      server.close();
    },
  };
  return session;
}

// One Chromium for a test file: opened before its tests, closed after
// them, and no request made in it may have left the loopback address.
// Gives the session to the tests through a getter, as it opens late.
function useSession() {
  let session;
  before(async () => { session = await openSession(); });
  after(async () => {
    const strays = offLoopback(session.requests);
    await session.close();
    assert.deepStrictEqual(strays, [], 'requests left the loopback address');
  });
  return () => session;
}

// Only the loopback address (and the data URLs of the pictures compared).
function offLoopback(requests) {
  return requests.filter((u) => !u.startsWith(`http://${LOOPBACK}:`) && !u.startsWith('data:'));
}

// A key script of the headless display ({Left}, {Enter}, {Ctrl-C}, letters)
// typed into the page's screen.
const NAMED = {
  Enter: 'Enter', Esc: 'Escape', Up: 'ArrowUp', Down: 'ArrowDown', Left: 'ArrowLeft', Right: 'ArrowRight',
  Home: 'Home', End: 'End', PgUp: 'PageUp', PgDn: 'PageDown',
};
async function typeKeys(page, script) {
  await page.focus('#glass');
  for (let at = 0; at < script.length;) {
    if (script.startsWith('{{', at)) {
      await page.keyboard.press('{');
      at += 2;
    } else if (script[at] === '{') {
      const end = script.indexOf('}', at);
      const name = script.slice(at + 1, end);
      if (name === 'Ctrl-C') {
        await page.keyboard.down('Control');
        await page.keyboard.press('KeyC');
        await page.keyboard.up('Control');
      } else {
        await page.keyboard.press(NAMED[name]);
      }
      at = end + 1;
    } else {
      await page.keyboard.press(script[at]);
      at += 1;
    }
  }
}

// A native program run headless: its exit code, what it wrote, and the
// final screen as a PNG (and the text dump, when asked).
function runHeadless(program, keys, { adapter, dataFile, dump, args = [] } = {}) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'zavovu-web-'));
  // dataFile: a file of our own, or null for none at all.
  if (dataFile !== null) fs.copyFileSync(dataFile || path.join(BIN, 'ZAVOVU.EXE'), path.join(dir, 'ZAVOVU.EXE'));
  const png = path.join(dir, 'screen.png');
  const env = { ...process.env, PC_DISPLAY: 'headless', PC_KEYS: keys, PC_SNAPSHOT: png };
  if (adapter) env.PC_ADAPTER = adapter;
  // Without a data file, a copy of the program runs alone in the directory:
  // the built one would find the data file beside it.
  let binary = path.join(BIN, program);
  if (dataFile === null) {
    fs.copyFileSync(binary, path.join(dir, program));
    fs.chmodSync(path.join(dir, program), 0o755);
    // The PNG writer is a module the program loads from beside itself.
    fs.symlinkSync(path.join(BIN, 'zavovu-snapshot.so'), path.join(dir, 'zavovu-snapshot.so'));
    binary = path.join(dir, program);
  }
  const run = spawnSync(binary, args, { cwd: dir, env, encoding: 'latin1' });
  const result = { code: run.status, stdout: run.stdout, png: fs.existsSync(png) ? fs.readFileSync(png) : null };
  if (dump) {
    const txt = path.join(dir, 'screen.txt');
    spawnSync(binary, args, { cwd: dir, env: { ...env, PC_SNAPSHOT: txt } });
    result.dumpFile = txt;
  }
  return result;
}

// The text dump drawn with blinking characters dark.
function blinkOffPicture(dumpFile) {
  const out = dumpFile.replace(/\.txt$/, '-dark.png');
  execFileSync(path.join(TOOLS, 'dump2png'), [dumpFile, out, '--blink-off']);
  return fs.readFileSync(out);
}

// Compares the picture the page shows (window.zavovu.picture(), exact,
// before any scaling) with a PNG, dot for dot, inside the page.
function compareCanvas(page, png) {
  return page.evaluate(async (dataUrl) => {
    const image = new Image();
    image.src = dataUrl;
    await image.decode();
    const shown = window.zavovu.picture();
    if (shown.width !== image.width || shown.height !== image.height) {
      return { same: false, why: `picture ${shown.width}x${shown.height}, PNG ${image.width}x${image.height}` };
    }
    const scratch = document.createElement('canvas');
    scratch.width = image.width;
    scratch.height = image.height;
    const context = scratch.getContext('2d');
    context.drawImage(image, 0, 0);
    const want = context.getImageData(0, 0, image.width, image.height).data;
    const have = shown.data;
    let differing = 0;
    let first = -1;
    for (let i = 0; i < want.length; i += 4) {
      if (want[i] !== have[i] || want[i + 1] !== have[i + 1] || want[i + 2] !== have[i + 2]) {
        if (first < 0) first = i / 4;
        differing++;
      }
    }
    const where = first < 0 ? '' : ` (first at x ${first % image.width}, y ${Math.floor(first / image.width)})`;
    return { same: differing === 0, why: `${differing} dots differ${where}` };
  }, 'data:image/png;base64,' + png.toString('base64'));
}

// Whether the picture is all black, as between two programs.
function canvasBlank(page) {
  return page.evaluate(() => {
    const shown = window.zavovu.picture();
    let lit = 0;
    for (let i = 0; i < shown.data.length; i += 4) if (shown.data[i] || shown.data[i + 1] || shown.data[i + 2]) lit++;
    return { same: lit === 0, why: `${lit} dots of ${shown.width}x${shown.height} are not black` };
  });
}

// Waits until the canvas shows the picture; the last difference if never.
async function waitForCanvas(page, png, deadline = DEADLINE_MS) {
  const until = Date.now() + deadline;
  let last;
  do {
    last = await compareCanvas(page, png);
    if (last.same) return last;
    await new Promise((resolve) => setTimeout(resolve, 25));
  } while (Date.now() < until);
  return last;
}

function status(page) {
  return page.evaluate(() => {
    const s = window.zavovu.status;
    return { ...s, drawTimes: s.drawTimes.slice(), keyWaitTimes: s.keyWaitTimes.slice() };
  });
}

// Waits for a condition on the page's status.
async function waitForStatus(page, test, what, deadline = DEADLINE_MS) {
  const until = Date.now() + deadline;
  let last;
  do {
    last = await status(page);
    if (test(last)) return last;
    await new Promise((resolve) => setTimeout(resolve, 25));
  } while (Date.now() < until);
  throw new Error(`timed out waiting for ${what}; status ${JSON.stringify({ ...last, drawTimes: undefined, keyWaitTimes: undefined })}`);
}

// The least a page can do to show the board's blink: one small canvas
// square turned at the blink's rate, the canvas drawn at the given size;
// desynchronized as the page's own canvas is, when asked. The peer the
// idle figures are held against.
function turningSquarePage(cssWidth, cssHeight, { desynchronized = false } = {}) {
  return `<canvas width="640" height="400" style="width:${cssWidth}px;height:${cssHeight}px"></canvas><script>
  const context = document.querySelector('canvas').getContext('2d', { alpha: false, desynchronized: ${desynchronized} });
  let lit = false;
  (function turn() {
    lit = !lit;
    context.fillStyle = lit ? '#aaa' : '#000';
    context.fillRect(296, 368, 96, 32);
    setTimeout(turn, 267);
  })();
</script>`;
}

module.exports = {
  SITE, BIN, TOOLS, OUT, DEADLINE_MS, launchChromium, openSession, useSession, offLoopback, typeKeys, runHeadless, blinkOffPicture,
  compareCanvas, canvasBlank, waitForCanvas, status, waitForStatus, turningSquarePage,
};
