// The screen on the glass: "sharp" fills it (a whole multiple where one
// fills most of it, else the largest 4:3 that fits), every dot of the
// picture an even block in the canvas shown; "exact pixels" keeps whole
// multiples, and the choice outlives a reload. On a phone: the pad covers
// none of the screen, upright or on its side, shows Home and End while an
// article is open, lets go of a held key when the page loses focus, and
// without the Fullscreen API "Full screen" fills the page.
'use strict';

const { test } = require('node:test');
const assert = require('node:assert');
const h = require('./harness.cjs');

const session = h.useSession();

// Where #view stands and whether each of its dots is the picture's dot
// under it, the picture enlarged by a whole step each way.
function viewState(page) {
  return page.evaluate(() => {
    const view = document.getElementById('view');
    const rect = view.getBoundingClientRect();
    const shown = window.zavovu.picture();
    const stepX = view.width / shown.width;
    const stepY = view.height / shown.height;
    const have = view.getContext('2d').getImageData(0, 0, view.width, view.height).data;
    let wrong = 0;
    if (Number.isInteger(stepX) && Number.isInteger(stepY)) {
      for (let y = 0; y < view.height; y++) {
        for (let x = 0; x < view.width; x++) {
          const at = (y * view.width + x) * 4;
          const from = (Math.floor(y / stepY) * shown.width + Math.floor(x / stepX)) * 4;
          if (have[at] !== shown.data[from] || have[at + 1] !== shown.data[from + 1] ||
              have[at + 2] !== shown.data[from + 2]) wrong++;
        }
      }
    }
    return { x: rect.x, y: rect.y, width: rect.width, height: rect.height, stepX, stepY, wrong,
             look: getComputedStyle(view).imageRendering };
  });
}

const FITS = [
  { name: 'text sharp at 1280x900, most of the glass', query: '', scaling: 'sharp', width: 1280, height: 900,
    atLeast: 1000, smooth: true },
  { name: 'the picture sharp at 1280x900', query: '#picture', scaling: 'sharp', width: 1280, height: 900,
    atLeast: 960, smooth: true },
  { name: 'text as exact pixels at 1280x900: one whole multiple', query: '', scaling: 'exact', width: 1280,
    height: 900, exactly: [640, 480], smooth: false },
  { name: 'text sharp on a 390x844 phone', query: '', scaling: 'sharp', width: 390, height: 844, touch: true,
    atLeast: 380, smooth: true },
];

for (const c of FITS) {
  test(`the screen fills the glass: ${c.name}`, async () => {
    const page = await session().newPage({ width: c.width, height: c.height, touch: c.touch });
    await page.evaluate((scaling) => localStorage.setItem('zavovu.scaling', scaling), c.scaling);
    await page.goto(session().url + c.query, { waitUntil: 'load' });
    await page.reload({ waitUntil: 'load' });
    await h.waitForStatus(page, (s) => s.draws > 0 && s.sleeping, 'the first frame');
    const v = await viewState(page);
    const what = `${c.name}: view ${v.width}x${v.height} at ${v.x},${v.y}, step ${v.stepX}x${v.stepY}, ${v.look}`;
    if (c.exactly) assert.deepStrictEqual([v.width, v.height], c.exactly, what);
    else assert.ok(v.width >= c.atLeast, what);
    assert.ok(Math.abs(v.width / v.height - 4 / 3) < 0.01, `${what}: not 4:3`);
    assert.ok(Number.isInteger(v.stepX) && Number.isInteger(v.stepY), `${what}: uneven dots`);
    assert.strictEqual(v.wrong, 0, `${what}: ${v.wrong} dots of the canvas are not the picture's`);
    assert.strictEqual(v.look === 'auto', c.smooth, `${what}: smoothing`);
    assert.strictEqual(await page.$eval('#scaling', (e) => e.value), c.scaling, 'the choice after a reload');
    await page.close();
  });
}

test('the choice of sharp or exact pixels is kept across visits', async () => {
  const page = await session().newPage({ width: 1280, height: 900 });
  await page.evaluate(() => localStorage.removeItem('zavovu.scaling'));
  await page.reload({ waitUntil: 'load' });
  assert.strictEqual(await page.$eval('#scaling', (e) => e.value), 'sharp', 'sharp by default');
  await page.select('#scaling', 'exact');
  await h.waitForStatus(page, (s) => s.draws > 0 && s.sleeping, 'the first frame');
  const exact = await viewState(page);
  assert.deepStrictEqual([exact.width, exact.height, exact.look === 'auto'], [640, 480, false]);
  await page.reload({ waitUntil: 'load' });
  assert.strictEqual(await page.$eval('#scaling', (e) => e.value), 'exact', 'forgotten on reload');
  await page.close();
});

function overlaps(a, b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}
const rectOf = (page, selector) => page.$eval(selector, (e) => {
  const r = e.getBoundingClientRect();
  return { x: r.x, y: r.y, width: r.width, height: r.height };
});

const PHONES = [
  { name: 'upright, 390x844', width: 390, height: 844, beside: false },
  { name: 'on its side, 844x390', width: 844, height: 390, beside: true },
];
for (const c of PHONES) {
  test(`on a phone ${c.name} the pad covers none of the screen`, async () => {
    const page = await session().newPage({ width: c.width, height: c.height, touch: true });
    await h.waitForStatus(page, (s) => s.draws > 0 && s.sleeping, 'the first frame');
    const view = await rectOf(page, '#view');
    const pad = await rectOf(page, '#pad');
    const what = `view ${JSON.stringify(view)}, pad ${JSON.stringify(pad)}`;
    assert.ok(pad.width > 0 && !overlaps(view, pad), what);
    // Within the page, give or take the rounding of a CSS pixel.
    assert.ok(view.x >= 0 && view.y >= 0 && view.x + view.width <= c.width + 1 && view.y + view.height <= c.height + 1,
              what);
    if (c.beside) assert.ok(pad.x >= view.x + view.width, `${what}: the pad is not beside the screen`);
    await page.close();
  });
}

test('the pad has Home and End while an article is open, and they scroll it', async () => {
  const page = await session().newPage({ width: 390, height: 844, touch: true, query: '#3.1' });
  await h.waitForStatus(page, (s) => s.draws > 0 && s.sleeping, 'the article');
  const shown = () => page.$$eval('#pad .article-key', (keys) => keys.map((k) => !k.hidden));
  assert.deepStrictEqual(await shown(), [true, true], 'no Home and End in the article');
  await page.tap('#pad [data-key="End"]');
  const end = h.runHeadless('reader', '{End}', { args: ['--open', '3.1'] });
  assert.ok((await h.waitForCanvas(page, end.png)).same, 'End did not scroll to the end');
  await page.tap('#pad [data-key="Escape"]');
  await h.waitForStatus(page, (s) => /fire/.test(s.hints), 'the board');
  assert.deepStrictEqual(await shown(), [false, false], 'Home and End stay on the board');
  await page.close();
});

test('a pad key held down repeats, and stops when the page loses focus', async () => {
  const page = await session().newPage({ width: 390, height: 844, touch: true });
  await h.waitForStatus(page, (s) => s.draws > 0 && s.sleeping, 'the first frame');
  const box = await page.$eval('#pad [data-key="ArrowLeft"]', (e) => {
    const r = e.getBoundingClientRect();
    return { x: r.x + r.width / 2, y: r.y + r.height / 2 };
  });
  const keysSent = async () => (await h.status(page)).keys;
  await page.mouse.move(box.x, box.y);
  await page.mouse.down();
  const first = await keysSent();
  await h.waitForStatus(page, (s) => s.keys >= first + 4, 'the key to repeat');
  await page.evaluate(() => window.dispatchEvent(new Event('blur')));
  const atBlur = await keysSent();
  // Longer than a repeat's turn: nothing more comes.
  await new Promise((resolve) => setTimeout(resolve, 600));
  assert.strictEqual(await keysSent(), atBlur, 'the key ran on after the page lost focus');
  await page.mouse.up();
  await page.close();
});

test('without the Fullscreen API, Full screen fills the page and comes back', async () => {
  const page = await session().browser.newPage();
  await page.setViewport({ width: 390, height: 844, hasTouch: true, isMobile: true });
  await page.evaluateOnNewDocument(() => {
    Object.defineProperty(Document.prototype, 'fullscreenEnabled', { get: () => false });
    delete Element.prototype.requestFullscreen;
  });
  await page.goto(session().url, { waitUntil: 'load' });
  await h.waitForStatus(page, (s) => s.draws > 0 && s.sleeping, 'the first frame');
  const before = await rectOf(page, '#view');
  await page.tap('#full-screen');
  await page.waitForFunction(() => document.body.classList.contains('full-page'));
  const glass = await rectOf(page, '#glass');
  const pad = await rectOf(page, '#pad');
  assert.ok(glass.x === 0 && glass.y === 0 && glass.width === 390, `glass ${JSON.stringify(glass)}`);
  await page.waitForFunction((w) => document.getElementById('view').getBoundingClientRect().width >= w,
                             { timeout: h.DEADLINE_MS }, before.width);
  assert.ok(!overlaps(await rectOf(page, '#view'), pad), 'the pad covers the screen filling the page');
  await page.tap('#leave-full-page');
  await page.waitForFunction(() => !document.body.classList.contains('full-page'));
  await page.close();
});
