// The page around the programs: every adapter profile answers as the native
// picshow does, a run that ends says so and starts again without a reload,
// a missing or short data file stops with the same run-time error, the keys
// the PC takes are kept from the browser, the touch pad types them, and
// the address follows the articles the magazine opens.
'use strict';

const { test } = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const path = require('path');
const h = require('./harness.cjs');

const QUIT_AIM = '{Right}'.repeat(8);  // under QUIT; its first item quits

const session = h.useSession();

// What the program wrote, without the DOS line ends.
const text = (s) => s.replace(/\r/g, '');

test('every adapter on the page answers as picshow does natively', async () => {
  const page = await session().newPage({ query: '?program=picshow' });
  const adapters = await page.$$eval('#adapter option', (options) => options.map((o) => o.value));
  for (const adapter of adapters) {
    const native = h.runHeadless('picshow', 'x', { adapter });
    await page.select('#adapter', adapter);
    const shown = await h.waitForStatus(page, (s) => s.program === 'picshow' && (s.exitCode !== null || (s.sleeping && s.draws > 0)),
                                        `picshow on ${adapter}`);
    if (shown.exitCode === null) await h.typeKeys(page, 'x');
    const s = await h.waitForStatus(page, (st) => st.exitCode !== null, `picshow on ${adapter} to end`);
    assert.deepStrictEqual({ adapter, code: s.exitCode, output: text(s.output) },
                           { adapter, code: native.code, output: text(native.stdout) });
    assert.match(await page.$eval('#ended-line', (e) => e.textContent), new RegExp(`exit code ${native.code}\\b`));
  }
  await page.close();
});

const ENDINGS = [
  { name: 'Quit', keys: `${QUIT_AIM}{Enter}{Enter}`, code: 0, line: /has ended \(exit code 0\)/ },
  { name: 'Ctrl-C', keys: '{Left}{Ctrl-C}', code: 255, line: /ended by Ctrl-C \(exit code 255\)/ },
];
for (const c of ENDINGS) {
  test(`the magazine ended by ${c.name} says so and starts again without a reload`, async () => {
    const board = h.runHeadless('reader', '');
    const page = await session().newPage();
    await h.waitForStatus(page, (s) => s.draws > 0 && s.sleeping, 'the first frame');
    const navigations = [];
    page.on('framenavigated', (frame) => navigations.push(frame.url()));
    await h.typeKeys(page, c.keys);
    const s = await h.waitForStatus(page, (st) => st.exitCode !== null, 'the end');
    assert.strictEqual(s.exitCode, c.code);
    assert.match(await page.$eval('#ended-line', (e) => e.textContent), c.line);
    await page.click('#again');
    await h.waitForStatus(page, (st) => st.running && st.runs === 2, 'the second run');
    const again = await h.waitForCanvas(page, board.png);
    assert.ok(again.same, `the second run's board: ${again.why}`);
    assert.deepStrictEqual(navigations, [], 'the page was loaded again');
    await page.close();
  });
}

// The page serves its own data file; here the request gets none, or a
// short one, and the program must stop as it does natively.
const DATA_FILE_CASES = [
  { name: 'missing', keys: '', bytes: null },
  // ARTICLES 3 is an ANSI page, read whole: the file ends halfway into it.
  { name: 'cut short inside a page', keys: '{Right}{Enter}{Down}{Down}{Enter}',
    bytes: (whole) => {
      const pages = path.join(h.BIN, '..', 'pages');
      const page = fs.readFileSync(path.join(pages, fs.readdirSync(pages).find((n) => n.startsWith('3.3-'))));
      const at = whole.indexOf(page);
      assert.ok(at > 0, 'the page is not in the data file');
      return whole.subarray(0, at + page.length / 2);
    } },
];
for (const c of DATA_FILE_CASES) {
  test(`a data file ${c.name} stops the magazine with the native run-time error`, async () => {
    const whole = fs.readFileSync(path.join(h.BIN, 'ZAVOVU.EXE'));
    const bytes = c.bytes ? c.bytes(whole) : null;
    let nativeFile = null;
    if (bytes) {
      nativeFile = path.join(fs.mkdtempSync(path.join(require('os').tmpdir(), 'zavovu-short-')), 'ZAVOVU.EXE');
      fs.writeFileSync(nativeFile, bytes);
    }
    const native = h.runHeadless('reader', c.keys, { dataFile: nativeFile });
    assert.match(native.stdout, /^Runtime error \d{3} at [0-9A-F]{4}:[0-9A-F]{4}\.\r\n$/);
    const page = await session().newPage({
      intercept: (url) => !url.endsWith('/ZAVOVU.EXE') ? null
        : bytes ? { status: 200, contentType: 'application/octet-stream', body: bytes }
          : { status: 404, contentType: 'text/plain', body: 'not found' },
    });
    if (c.keys) {
      await h.waitForStatus(page, (s) => s.draws > 0 && s.sleeping, 'the first frame');
      await h.typeKeys(page, c.keys);
    }
    const s = await h.waitForStatus(page, (st) => st.exitCode !== null, 'the error stop');
    // The report as natively, and where no data file came, the line the
    // program writes to standard error after it naming where it looked.
    const note = c.bytes ? '' : /^reader: cannot open the data file "ZAVOVU\.EXE": .*: No such file or directory\n$/;
    for (const shown of [text(s.output), await page.$eval('#output', (e) => e.textContent)]) {
      assert.strictEqual(shown.slice(0, text(native.stdout).length), text(native.stdout));
      const rest = shown.slice(text(native.stdout).length);
      if (note) assert.match(rest, note); else assert.strictEqual(rest, '');
    }
    assert.strictEqual(s.exitCode, native.code);
    assert.match(await page.$eval('#ended-line', (e) => e.textContent), new RegExp(`exit code ${native.code}\\b`));
    await page.close();
  });
}

test('an article opened from the menu is in the address: Esc leaves it, Back and a link open it again', async () => {
  const page = await session().newPage();
  await h.waitForStatus(page, (s) => s.draws > 0 && s.sleeping, 'the first frame');
  const hash = () => page.evaluate(() => location.hash);
  const shows = async (png, what) => {
    const result = await h.waitForCanvas(page, png);
    assert.ok(result.same, `${what}: ${result.why}`);
  };
  // A shot under ARTICLES, and its first item.
  const keys = '{Right}{Enter}{Enter}';
  await h.typeKeys(page, keys);
  await shows(h.runHeadless('reader', keys).png, 'the article from the menu');
  await h.waitForStatus(page, (s) => s.route === '#3.1', 'the article\'s address');
  assert.strictEqual(await hash(), '#3.1');
  await h.typeKeys(page, '{Esc}');
  await h.waitForStatus(page, (s) => s.route === '' && s.keysWaiting === 0, 'the menu\'s address');
  assert.strictEqual(await hash(), '');
  await h.typeKeys(page, '{Esc}');
  await shows(h.runHeadless('reader', `${keys}{Esc}{Esc}`).png, 'the board after the menu');
  assert.strictEqual((await h.status(page)).runs, 1, 'the magazine was started again on the way');
  const opened = h.runHeadless('reader', '', { args: ['--open', '3.1'] }).png;
  await page.evaluate(() => history.back());
  await h.waitForStatus(page, (s) => s.runs === 2 && s.route === '#3.1', 'Back to the article');
  await shows(opened, 'the article after Back');
  const linked = await session().newPage({ query: '#3.1' });
  const result = await h.waitForCanvas(linked, opened);
  assert.ok(result.same, `the article from its link: ${result.why}`);
  await linked.close();
  await page.close();
});

test('the keys the PC takes are kept from the browser; others are not', async () => {
  const page = await session().newPage({ height: 300 });
  await h.waitForStatus(page, (s) => s.draws > 0 && s.sleeping, 'the first frame');
  await page.evaluate(() => {
    window.kept = [];
    window.addEventListener('keydown', (e) => window.kept.push([e.key, e.defaultPrevented]));
  });
  const KEYS = [
    ['ArrowDown', true], ['ArrowUp', true], ['PageDown', true], ['PageUp', true], ['Home', true], ['End', true],
    [' ', true], ['Backspace', true], ['Shift', false], ['Control', false],
  ];
  await page.focus('#glass');
  for (const [key] of KEYS) await page.keyboard.press(key === ' ' ? 'Space' : key);
  const kept = await page.evaluate(() => window.kept);
  assert.deepStrictEqual(kept, KEYS);
  assert.strictEqual(await page.evaluate(() => window.scrollY), 0, 'the page scrolled');
  await page.close();
});

test('on a touch screen the pad types the same keys', async () => {
  const plain = await session().newPage();
  assert.strictEqual(await plain.$eval('#pad', (e) => e.hidden), true, 'the pad shows without touch');
  await plain.close();
  const keys = '{Left}{Left}{Right}{Enter}{Down}';
  const native = h.runHeadless('reader', keys);
  const page = await session().newPage({ touch: true, width: 800, height: 900 });
  assert.strictEqual(await page.$eval('#pad', (e) => e.hidden), false, 'no pad on a touch screen');
  await h.waitForStatus(page, (s) => s.draws > 0 && s.sleeping, 'the first frame');
  for (const name of ['ArrowLeft', 'ArrowLeft', 'ArrowRight', 'Enter', 'ArrowDown']) {
    await page.tap(`#pad [data-key="${name}"]`);
  }
  const result = await h.waitForCanvas(page, native.png);
  assert.ok(result.same, `after the pad's keys: ${result.why}`);
  await page.close();
});

test('a picture of the page for the README', async () => {
  const native = h.runHeadless('reader', '{Right}{Enter}');
  const page = await session().newPage({ width: 800, height: 600 });
  await h.waitForStatus(page, (s) => s.draws > 0 && s.sleeping, 'the first frame');
  await h.typeKeys(page, '{Right}{Enter}');
  assert.ok((await h.waitForCanvas(page, native.png)).same, 'the menu did not come up');
  const file = path.join(h.OUT, 'web-page.png');
  await page.screenshot({ path: file });
  console.log(`page picture: ${file}`);
  await page.close();
});
