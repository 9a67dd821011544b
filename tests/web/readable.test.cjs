// The page read without the canvas: in Chromium's accessibility tree the
// live region announces the menu item the highlight moves to, an opened
// article's visible lines are there word for word (the native --print of
// the same article is the oracle), the canvas is an image named for what
// it shows, and the Text switch puts the same lines on the page. With
// reduced motion asked for, the board's blinking cells stay lit; the
// switch brings the blink back.
'use strict';

const { test } = require('node:test');
const assert = require('node:assert');
const { spawnSync } = require('child_process');
const path = require('path');
const h = require('./harness.cjs');

const session = h.useSession();

async function accessibilityTree(page) {
  const client = await page.target().createCDPSession();
  try {
    return (await client.send('Accessibility.getFullAXTree')).nodes;
  } finally {
    await client.detach();
  }
}

// Every name in a node's subtree, in order, joined by spaces.
function subtreeText(byId, node) {
  const names = [];
  const visit = (n) => {
    if (n.name && n.name.value) names.push(n.name.value);
    for (const id of n.childIds || []) if (byId.has(id)) visit(byId.get(id));
  };
  visit(node);
  return names.join(' ');
}

// What a screen reader can reach: all the tree's text, the polite live
// region's, and the names of the images.
function readable(nodes) {
  const byId = new Map(nodes.map((n) => [n.nodeId, n]));
  const live = nodes.find((n) => (n.properties || []).some((p) => p.name === 'live' && p.value.value === 'polite'));
  return {
    all: nodes.filter((n) => !n.ignored).map((n) => (n.name && n.name.value) || '').join(' '),
    live: live ? subtreeText(byId, live) : null,
    images: nodes.filter((n) => n.role && n.role.value === 'image').map((n) => (n.name && n.name.value) || ''),
  };
}

async function waitForTree(page, test, what) {
  const until = Date.now() + h.DEADLINE_MS;
  let last;
  do {
    last = readable(await accessibilityTree(page));
    if (test(last)) return last;
    await new Promise((resolve) => setTimeout(resolve, 50));
  } while (Date.now() < until);
  throw new Error(`timed out waiting for ${what}; live region ${JSON.stringify(last.live)}, images ${JSON.stringify(last.images)}`);
}

// The native program's text of an article: its lines after the heading.
function printed(item) {
  const run = spawnSync(path.join(h.BIN, 'reader'), ['--print', item], { cwd: h.BIN, encoding: 'utf8' });
  assert.strictEqual(run.status, 0, run.stderr);
  return run.stdout.split('\n').slice(2, -1);
}

const words = (lines) => lines.join(' ').split(/\s+/).filter((w) => w);

test('the live region, the article\'s lines and the canvas\'s name reach the accessibility tree', async () => {
  const page = await session().newPage();
  await h.waitForStatus(page, (s) => s.draws > 0 && s.sleeping, 'the first frame');
  await h.typeKeys(page, '{Right}{Enter}');
  await waitForTree(page, (t) => t.live && t.live.includes('K-Rad Guide to World Domination'), 'the ARTICLES menu');
  for (const [keys, title] of [['{Down}', 'Mediocre BBS Review'], ['{Down}', 'Rainyday Guide #2'],
                               ['{Up}', 'Mediocre BBS Review']]) {
    await h.typeKeys(page, keys);
    const tree = await waitForTree(page, (t) => t.live && t.live.includes(title), `the live region saying ${title}`);
    assert.ok(tree.images.some((name) => name.includes('ARTICLES menu') && name.includes(title)),
              `canvas named ${JSON.stringify(tree.images)}`);
  }
  // The highlighted item is 3.2, a text article; the window shows 16 lines.
  const lines = printed('3.2');
  await h.typeKeys(page, '{Enter}');
  const first = words(lines.slice(0, 16));
  const tree = await waitForTree(page, (t) => first.every((w) => t.all.includes(w)), 'the article\'s first lines');
  assert.ok(tree.images.some((name) => name.includes('Mediocre BBS Review') && name.includes('lines 1 to 16')),
            `canvas named ${JSON.stringify(tree.images)}`);
  await h.typeKeys(page, '{PgDn}');
  const next = words(lines.slice(15, 31));
  await waitForTree(page, (t) => t.images.some((n) => n.includes('lines 16 to 31')) && next.every((w) => t.all.includes(w)),
                    'the next page of lines');
  // The Text switch shows the same lines on the page, to select and copy.
  assert.strictEqual(await page.$eval('#screen-text', (e) => e.getBoundingClientRect().width), 1);
  await page.click('#text-switch');
  const shown = await page.$eval('#screen-text', (e) => ({ width: e.getBoundingClientRect().width,
                                                            text: document.getElementById('screen-lines').textContent }));
  assert.ok(shown.width > 100, `the text is ${shown.width} px wide`);
  assert.strictEqual(shown.text, lines.slice(15, 31).join('\n') + '\n');
  // The screen keeps its whole picture in the room left to it.
  const fitted = await page.evaluate(() => {
    const glass = document.getElementById('glass').getBoundingClientRect();
    const canvas = document.getElementById('view').getBoundingClientRect();
    return canvas.top >= glass.top && canvas.bottom <= glass.bottom + 0.5 ? '' : `canvas ${canvas.top}-${canvas.bottom} in ${glass.top}-${glass.bottom}`;
  });
  assert.strictEqual(fitted, '');
  await page.close();
});

test('with reduced motion the board\'s blinking cells stay lit, and the switch brings the blink back', async () => {
  const native = h.runHeadless('reader', '');
  const lit = native.png;
  // The switch is tried with a menu open, where the program waits for a key.
  const menu = h.runHeadless('reader', '{Right}{Enter}', { dump: true });
  const menuDark = h.blinkOffPicture(menu.dumpFile);
  const page = await session().newPage({ media: [{ name: 'prefers-reduced-motion', value: 'reduce' }] });
  const first = await h.waitForCanvas(page, lit);
  assert.ok(first.same, `the lit board: ${first.why}`);
  assert.strictEqual(await page.$eval('#steady-switch', (e) => e.getAttribute('aria-pressed')), 'true');
  // Over 2 seconds, more than 7 turns of the PC's blink, every look is lit.
  const until = Date.now() + 2000;
  let looks = 0;
  while (Date.now() < until) {
    const look = await h.compareCanvas(page, lit);
    assert.ok(look.same, `look ${looks}: ${look.why}`);
    looks++;
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
  assert.ok(looks >= 10, `only ${looks} looks in 2 s`);
  await h.typeKeys(page, '{Right}{Enter}');
  const opened = await h.waitForCanvas(page, menu.png);
  assert.ok(opened.same, `the menu: ${opened.why}`);
  await page.click('#steady-switch');
  assert.strictEqual(await page.$eval('#steady-switch', (e) => e.getAttribute('aria-pressed')), 'false');
  const blinked = await h.waitForCanvas(page, menuDark);
  assert.ok(blinked.same, `the blink back: ${blinked.why}`);
  await page.click('#steady-switch');
  const steadyAgain = await h.waitForCanvas(page, menu.png);
  assert.ok(steadyAgain.same, `steady again: ${steadyAgain.why}`);
  await page.close();
});

test('each run has its own words: another program, and the magazine started again', async () => {
  const page = await session().newPage();
  await waitForTree(page, (t) => t.images.some((n) => n.startsWith('The title board')), 'the board');
  await h.typeKeys(page, '{Right}{Enter}{Down}');
  await waitForTree(page, (t) => t.live && t.live.includes('Mediocre BBS Review'), 'the menu');
  await page.click('#show-picture');
  await waitForTree(page, (t) => t.images.includes("The picture program's screen") && t.live === '',
                    'the picture program\'s label, and no stale announcement');
  await page.click('#show-reader');
  await waitForTree(page, (t) => t.images.some((n) => n.startsWith('The title board, score 0')), 'a new board');
  await page.close();
});
