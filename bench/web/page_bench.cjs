// What the page costs, each beside a peer in the same run: its first
// frame after navigation (an empty page's first paint beside it), and
// what it takes while it idles on the blinking title board (its blinking
// cells turn 3.75 times a second), drawn sharp and as exact pixels: the
// processor time of each browser's renderer and GPU processes over the
// same span, the peer in a browser of its own at the same time, read from
// every thread's schedstat (nanoseconds, finer than the clock tick). The
// peers: an empty page; a page that only turns one small canvas square as
// often; and the same square on a desynchronized canvas, as the page's
// own is, about the least a frame costs here. Then the site's weight as
// the build measured it.
//
//   ZAVOVU_SITE=build/web/site ZAVOVU_BIN=build/bin ZAVOVU_WEB_MODULES=tests/web/node_modules \
//     node bench/web/page_bench.cjs [SECONDS]
'use strict';

const fs = require('fs');
const path = require('path');
const h = require('../../tests/web/harness.cjs');

const SECONDS = Number(process.argv[2] || 20);
const SETTLE_MS = 2000;

// Every process under pid, by kind (the --type= of its command line).
function processesByKind(root) {
  const children = new Map();
  for (const name of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${name}/stat`, 'utf8');
      const parent = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      if (!children.has(parent)) children.set(parent, []);
      children.get(parent).push(Number(name));
    } catch { /* gone */ }
  }
  const kinds = {};
  const walk = (pid) => {
    for (const child of children.get(pid) || []) {
      let kind = 'other';
      try {
        const type = /--type=([a-z-]+)/.exec(fs.readFileSync(`/proc/${child}/cmdline`, 'utf8'));
        if (type) kind = type[1];
      } catch { /* gone */ }
      (kinds[kind] = kinds[kind] || []).push(child);
      walk(child);
    }
  };
  walk(root);
  return kinds;
}

// Nanoseconds all threads of these processes ran.
function runNs(pids) {
  let total = 0;
  for (const pid of pids) {
    let tasks = [];
    try { tasks = fs.readdirSync(`/proc/${pid}/task`); } catch { continue; }
    for (const task of tasks) {
      try { total += Number(fs.readFileSync(`/proc/${pid}/task/${task}/schedstat`, 'utf8').split(' ')[0]); } catch { /* gone */ }
    }
  }
  return total;
}

function sample(browser) {
  const kinds = processesByKind(browser.process().pid);
  return { renderer: runNs(kinds.renderer || []), gpu: runNs(kinds['gpu-process'] || []) };
}

// The first frame of the page against the first paint of an empty one.
async function firstFrames(site, empty) {
  const page = await site.newPage({ width: 1280, height: 1024 });
  const drawn = (await h.waitForStatus(page, (s) => s.firstDrawAt !== null, 'the first frame')).firstDrawAt;
  await page.close();
  const blank = await empty.browser.newPage();
  await blank.goto('data:text/html,<p>nothing runs here</p>', { waitUntil: 'load' });
  const painted = await blank.evaluate(() => new Promise((resolve) => {
    new PerformanceObserver((list) => resolve(list.getEntries()[0].startTime))
      .observe({ type: 'paint', buffered: true });
  }));
  await blank.close();
  return { drawn, painted };
}

const TURNING = h.turningSquarePage(1240, 930);
const TURNING_DESYNCHRONIZED = h.turningSquarePage(1240, 930, { desynchronized: true });

async function idle(site, empty, scaling, peer) {
  const page = await site.newPage({ width: 1280, height: 1024 });
  await page.evaluate((v) => localStorage.setItem('zavovu.scaling', v), scaling);
  await page.reload({ waitUntil: 'load' });
  await h.waitForStatus(page, (s) => s.draws > 0 && s.sleeping, 'the first frame');
  const blank = await empty.browser.newPage();
  await blank.setViewport({ width: 1280, height: 1024 });
  await blank.setContent(peer.html);
  await new Promise((resolve) => setTimeout(resolve, SETTLE_MS));
  const before = [sample(site.browser), sample(empty.browser)];
  const drawsBefore = (await h.status(page)).draws;
  await new Promise((resolve) => setTimeout(resolve, SECONDS * 1000));
  const after = [sample(site.browser), sample(empty.browser)];
  const draws = (await h.status(page)).draws - drawsBefore;
  await page.close();
  await blank.close();
  const share = (i, kind) => (after[i][kind] - before[i][kind]) / (SECONDS * 1e9) * 100;
  const line = (name, i) => `${name.padEnd(36)} ${share(i, 'renderer').toFixed(3).padStart(8)} ` +
    `${share(i, 'gpu').toFixed(3).padStart(8)} ${(share(i, 'renderer') + share(i, 'gpu')).toFixed(3).padStart(8)}`;
  return [line(`the board, ${scaling} (${draws} draws)`, 0), line(`  ${peer.name} beside it`, 1)];
}

(async () => {
  const site = await h.openSession();
  const empty = await h.openSession();
  const frames = [];
  for (let i = 0; i < 5; i++) frames.push(await firstFrames(site, empty));
  const range = (key) => `${Math.min(...frames.map((f) => f[key])).toFixed(0)} to ${Math.max(...frames.map((f) => f[key])).toFixed(0)} ms`;
  console.log(`First frame after navigation: ${range('drawn')} (an empty page's first paint: ${range('painted')})`);
  console.log(`Idle for ${SECONDS} s, % of a core            renderer      GPU    total`);
  const peers = [{ name: 'an empty page', html: '<p>nothing runs here</p>' },
                 { name: 'a square turning as often', html: TURNING },
                 { name: 'the same, desynchronized', html: TURNING_DESYNCHRONIZED }];
  for (const scaling of ['sharp', 'exact']) {
    for (const peer of peers) for (const line of await idle(site, empty, scaling, peer)) console.log(line);
  }
  const report = path.join(h.SITE, '..', 'site-size.txt');
  if (fs.existsSync(report)) console.log(fs.readFileSync(report, 'utf8').split('\n')[0]);
  await site.close();
  await empty.close();
})().catch((error) => { console.error(error); process.exit(1); });
