// What the page costs while it idles on the blinking title board (its
// cannon's 12 blinking cells turn 3.75 times a second), beside a browser
// with an empty page, both running at the same time: the processor time
// of each browser's renderer and GPU processes over the same span, read
// from every thread's schedstat (nanoseconds, finer than the clock tick).
//
//   ZAVOVU_SITE=build-web/site ZAVOVU_BIN=build/bin ZAVOVU_WEB_MODULES=build/web-tests/node_modules \
//     node bench/web/idle_bench.cjs [SECONDS]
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

(async () => {
  const site = await h.openSession();
  const empty = await h.openSession();
  const page = await site.newPage({ width: 1280, height: 1024 });
  if (process.env.ZAVOVU_SCALING) {
    await page.evaluate((v) => localStorage.setItem('zavovu.scaling', v), process.env.ZAVOVU_SCALING);
    await page.reload({ waitUntil: 'load' });
  }
  await h.waitForStatus(page, (s) => s.draws > 0 && s.sleeping, 'the first frame');
  const blank = await empty.browser.newPage();
  await blank.setViewport({ width: 1280, height: 1024 });
  await blank.setContent('<p>nothing runs here</p>');
  await new Promise((resolve) => setTimeout(resolve, SETTLE_MS));
  const before = [sample(site.browser), sample(empty.browser)];
  const drawsBefore = (await h.status(page)).draws;
  await new Promise((resolve) => setTimeout(resolve, SECONDS * 1000));
  const after = [sample(site.browser), sample(empty.browser)];
  const draws = (await h.status(page)).draws - drawsBefore;
  const share = (i, kind) => (after[i][kind] - before[i][kind]) / (SECONDS * 1e9) * 100;
  const line = (name, i) => `${name.padEnd(28)} ${share(i, 'renderer').toFixed(3).padStart(8)} ${share(i, 'gpu').toFixed(3).padStart(8)} ` +
    `${(share(i, 'renderer') + share(i, 'gpu')).toFixed(3).padStart(8)}`;
  console.log(`Idle for ${SECONDS} s, % of a core    renderer      GPU    total`);
  console.log(line(`the title board (${draws} draws)`, 0));
  console.log(line('an empty page', 1));
  await site.close();
  await empty.close();
})().catch((error) => { console.error(error); process.exit(1); });
