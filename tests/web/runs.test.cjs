// Runs never cross: random sequences of what a visitor does (the tabs, the
// adapter, keys, Ctrl-C, Quit, Start again, links, the back button, a
// reload), some fired in quick bursts while a program is busy (loading, a
// shot in flight, a menu opening), and after each burst the canvas must
// be what the program now running shows natively for the keys it got:
// the headless snapshot dot for dot, or black where it showed nothing.
// The keys may open an article from a menu or leave one, which moves the
// address by itself; before anything that follows the address the model
// waits for the keys to be read and takes those moves in, in order.
// ZAVOVU_SEED repeats a failing sequence; ZAVOVU_SEQUENCES runs more.
'use strict';

const { test } = require('node:test');
const assert = require('node:assert');
const h = require('./harness.cjs');

const SEED = Number(process.env.ZAVOVU_SEED || Math.floor(Math.random() * 2 ** 31));
const SEQUENCES = Number(process.env.ZAVOVU_SEQUENCES || 10);
const STEPS = 8;
// Pauses inside a burst: shorter than a shot (315 ms) or a load.
const MAX_PAUSE_MS = 350;

const ADAPTERS = ['vga', 'ega', 'mcga', 'cga', 'hercules', 'mono', 'none'];
const LINKS = ['3.1', '1.4', '2.2', '3.3', '5.1', '1.6'];
const KEYS = ['{Left}', '{Right}', '{Enter}', '{Esc}', '{Up}', '{Down}', '{PgDn}', '{Home}', '{End}', 'q', 'x'];
const QUIT = `${'{Right}'.repeat(8)}{Enter}{Enter}`;

// A small seeded generator, so a seed gives the same sequence again.
function generator(seed) {
  let state = seed >>> 0;
  const next = () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 2 ** 32;
  };
  return { next, pick: (list) => list[Math.floor(next() * list.length)], below: (n) => Math.floor(next() * n) };
}

// The page's address for a route, as the page writes it.
function hashOf(route) {
  if (route.program === 'picshow') return route.adapter === 'vga' ? '#picture' : `#picture/${route.adapter}`;
  return route.open ? `#${route.open}` : '';
}

// The route an address names, as the page reads it.
function routeOf(hash) {
  const name = hash.replace(/^#/, '');
  const picture = /^picture(?:\/(.*))?$/.exec(name);
  if (picture) return { program: 'picshow', adapter: picture[1] || 'vga' };
  return { program: 'reader', open: name || null };
}

// Once the program has read every key typed, the model takes in the
// addresses it moved to by itself.
async function settle(page, model, where) {
  const s = await h.waitForStatus(page, (st) => !st.running || st.keysWaiting === 0, `${where}: the keys read`);
  for (const hash of s.named.slice(model.named)) model.moved(routeOf(hash));
  model.named = s.named.length;
}

// What the visitor does, each on the page and on the model of it: the
// history of addresses, the adapter chosen, and the run with its keys.
// The ones that follow the address settle first.
const ACTIONS = {
  async magazine(page, model) {
    await page.click('#show-reader');
    model.go({ program: 'reader', open: null });
  },
  async picture(page, model) {
    await page.click('#show-picture');
    model.go({ program: 'picshow', adapter: model.adapter });
  },
  async adapter(page, model, random) {
    if (model.run.route.program !== 'picshow') return ACTIONS.picture(page, model);
    const other = random.pick(ADAPTERS.filter((a) => a !== model.adapter));
    await page.select('#adapter', other);
    model.adapter = other;
    model.go({ program: 'picshow', adapter: other });
  },
  async keys(page, model, random) {
    let keys = '';
    for (let n = 1 + random.below(4); n > 0; n--) keys += random.pick(KEYS);
    await h.typeKeys(page, keys);
    model.run.keys += keys;
  },
  async ctrlC(page, model) {
    await h.typeKeys(page, '{Ctrl-C}');
    model.run.keys += '{Ctrl-C}';
  },
  async quit(page, model) {
    await h.typeKeys(page, QUIT);
    model.run.keys += QUIT;
  },
  async again(page, model, random) {
    if (await page.$eval('#ended', (e) => e.hidden)) return ACTIONS.keys(page, model, random);
    await page.click('#again');
    model.restart();
  },
  async link(page, model, random) {
    const open = random.pick(LINKS.filter((l) => hashOf({ program: 'reader', open: l }) !== hashOf(model.history[model.at])));
    await page.evaluate((hash) => { location.hash = hash; }, open);
    model.go({ program: 'reader', open });
  },
  async back(page, model, random) {
    if (model.at === 0) return ACTIONS.link(page, model, random);
    await page.evaluate(() => history.back());
    model.at--;
    model.follow();
  },
  async reload(page, model) {
    await page.reload({ waitUntil: 'load' });
    model.runs = 0;
    model.named = 0;
    model.follow();
    if (model.run.route.program !== 'picshow') model.adapter = 'vga';
  },
};
// Keys come more often than the rest, so programs get somewhere.
const WEIGHTED = ['magazine', 'picture', 'adapter', 'keys', 'keys', 'keys', 'keys', 'ctrlC', 'quit', 'again', 'again',
                  'link', 'back', 'reload'];
const KEYS_ONLY = new Set(['keys', 'ctrlC', 'quit']);

function newModel() {
  const model = {
    history: [{ program: 'reader', open: null }], at: 0, adapter: 'vga', runs: 1, named: 0,
    // route: what the run was started for; the address may have moved on.
    run: { route: { program: 'reader', open: null }, keys: '' },
    restart() {
      this.runs++;
      this.run = { route: this.history[this.at], keys: '' };
    },
    moved(route) {
      this.history = this.history.slice(0, this.at + 1).concat([route]);
      this.at++;
    },
    go(route) {
      if (hashOf(route) !== hashOf(this.history[this.at])) {
        this.history = this.history.slice(0, this.at + 1).concat([route]);
        this.at++;
      }
      this.runs++;
      this.run = { route, keys: '' };
    },
    follow() {
      const route = this.history[this.at];
      if (route.program === 'picshow') this.adapter = route.adapter;
      this.runs++;
      this.run = { route, keys: '' };
    },
  };
  return model;
}

// The canvas against the native program for the run the model expects.
async function check(page, model, where) {
  const { route, keys } = model.run;
  await h.waitForStatus(page, (s) => s.runs === model.runs, `${where}: run ${model.runs} of ${hashOf(route) || 'the board'}`);
  const native = h.runHeadless(route.program, keys, {
    adapter: route.adapter, args: route.open ? ['--open', route.open] : [] });
  const what = `${where}: ${route.program} ${hashOf(route) || '(board)'} keys ${JSON.stringify(keys)}`;
  if (native.png) {
    const result = await h.waitForCanvas(page, native.png);
    assert.ok(result.same, `${what}: ${result.why}`);
  } else {
    const s = await h.waitForStatus(page, (st) => st.exitCode !== null, `${what}: the end`);
    assert.strictEqual(s.exitCode, native.code, `${what}: exit code`);
    const result = await h.canvasBlank(page);
    assert.ok(result.same, `${what}: ${result.why}`);
  }
  if (native.code !== 255 && native.png) {
    const s = await h.waitForStatus(page, (st) => st.exitCode !== null, `${what}: the end`);
    assert.strictEqual(s.exitCode, native.code, `${what}: exit code`);
  }
  await settle(page, model, what);
  const address = await page.evaluate(() => location.hash);
  assert.strictEqual(address, hashOf(model.history[model.at]), `${what}: the address`);
  assert.strictEqual((await h.status(page)).route, address, `${what}: the route`);
}

const session = h.useSession();

test(`${SEQUENCES} random sequences of ${STEPS} bursts of actions (seed ${SEED})`, async () => {
  console.log(`seed ${SEED} (ZAVOVU_SEED=${SEED} repeats it)`);
  const random = generator(SEED);
  for (let sequence = 1; sequence <= SEQUENCES; sequence++) {
    const page = await session().newPage();
    const model = newModel();
    await check(page, model, `sequence ${sequence}, start`);
    const done = [];
    for (let step = 1; step <= STEPS; step++) {
      for (let n = 1 + random.below(3); n > 0; n--) {
        const name = random.pick(WEIGHTED);
        done.push(name);
        if (!KEYS_ONLY.has(name)) await settle(page, model, `sequence ${sequence}, step ${step} before ${name}`);
        await ACTIONS[name](page, model, random);
        if (n > 1) await new Promise((resolve) => setTimeout(resolve, random.below(MAX_PAUSE_MS)));
      }
      await check(page, model, `sequence ${sequence}, step ${step} after ${done.join(', ')}`);
    }
    await page.close();
  }
});
