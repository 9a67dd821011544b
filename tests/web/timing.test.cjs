// Time in the browser: the first frame after load, a shot that keeps the
// terminal's real time, and an idle page that uses no processor.
'use strict';

const { test } = require('node:test');
const assert = require('node:assert');
const h = require('./harness.cjs');

// A shot climbs 21 rows at 15 ms a row; from 12 columns left of the start
// it meets nothing and opens no menu.
const CLEAR_AIM = '{Left}'.repeat(12);
const SHOT_MS = 315;
const SHOT_TOLERANCE = 0.05;
const IDLE_SECONDS = 5;
// Beyond what Chromium spends on an empty page.
const IDLE_TASK_SHARE = 0.01;
// Loading and compiling the program, on a loaded machine.
const FIRST_FRAME_LIMIT_MS = 10000;

const session = h.useSession();

test('the first frame comes soon after load', async () => {
  const page = await session().newPage();
  const s = await h.waitForStatus(page, (st) => st.firstDrawAt !== null, 'the first frame');
  console.log(`first frame ${s.firstDrawAt.toFixed(1)} ms after navigation`);
  assert.ok(s.firstDrawAt < FIRST_FRAME_LIMIT_MS, `first frame after ${s.firstDrawAt} ms`);
  await page.close();
});

test(`a shot lasts ${SHOT_MS} ms of wall time, within ${SHOT_TOLERANCE * 100}%`, async () => {
  const aimed = h.runHeadless('reader', CLEAR_AIM);
  const page = await session().newPage();
  await h.waitForStatus(page, (s) => s.draws > 0 && s.sleeping, 'the first frame');
  await h.typeKeys(page, CLEAR_AIM);
  assert.ok((await h.waitForCanvas(page, aimed.png)).same, 'the cannon did not reach its place');
  await h.typeKeys(page, '{Enter}');
  // From the first draw after the key (the shot's first step) to the
  // program's next wait for a key (the board put back after the last).
  const span = (s) => {
    const start = s.drawTimes.find((t) => t >= s.lastKeyAt);
    const end = start === undefined ? undefined : s.keyWaitTimes.find((t) => t > start);
    return end === undefined ? null : { start, end, draws: s.drawTimes.filter((t) => t >= start && t <= end).length };
  };
  const shot = span(await h.waitForStatus(page, (s) => span(s) !== null, 'the shot'));
  const lasted = shot.end - shot.start;
  console.log(`shot: ${shot.draws} draws over ${lasted.toFixed(1)} ms`);
  assert.ok(Math.abs(lasted - SHOT_MS) <= SHOT_MS * SHOT_TOLERANCE, `the shot lasted ${lasted.toFixed(1)} ms`);
  assert.ok((await h.waitForCanvas(page, aimed.png)).same, 'the board is not as it was after a clear shot');
  await page.close();
});

// The time the page's thread spent on tasks over IDLE_SECONDS.
async function taskSeconds(page) {
  const cdp = await page.createCDPSession();
  await cdp.send('Performance.enable');
  const metric = async () => (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
  const start = await metric();
  await new Promise((resolve) => setTimeout(resolve, IDLE_SECONDS * 1000));
  return (await metric()) - start;
}

// A text article stands still; the title board blinks, so it draws each
// turn of the blink and nothing more. Beside each, at the same time, the
// least a page can do for the same: nothing at all, or a canvas whose
// few cells turn at the blink's rate; the program may cost little more.
const NOTHING = '<p>nothing runs here</p>';
const BLINKING = h.turningSquarePage(866, 650);
const IDLE_CASES = [
  { name: 'a text article', keys: '{Right}{Enter}{Enter}', draws: [0, 0], peer: NOTHING },
  { name: 'the blinking title board', keys: '', peer: BLINKING,
    draws: [Math.floor(IDLE_SECONDS * 1000 / 267) - 1, Math.ceil(IDLE_SECONDS * 1000 / 267) + 1] },
];

for (const c of IDLE_CASES) {
  test(`idle on ${c.name} for ${IDLE_SECONDS} s: no processor, ${c.draws.join(' to ')} draws`, async () => {
    const native = h.runHeadless('reader', c.keys);
    const page = await session().newPage();
    await h.waitForStatus(page, (s) => s.draws > 0 && s.sleeping, 'the first frame');
    await h.typeKeys(page, c.keys);
    assert.ok((await h.waitForCanvas(page, native.png)).same, `${c.name} did not come up`);
    // The page measured is the one in front, seen, as a hidden one stops;
    // its peer runs in a browser of its own, in front there too.
    const peer = await (await h.launchChromium()).newPage();
    await peer.setContent(c.peer);
    await page.bringToFront();
    assert.strictEqual(await page.evaluate(() => document.visibilityState), 'visible');
    const before = await h.status(page);
    const [busy, peerBusy] = await Promise.all([taskSeconds(page), taskSeconds(peer)]);
    await peer.browser().close();
    const drawn = (await h.status(page)).draws - before.draws;
    console.log(`idle on ${c.name}: ${(busy * 1000).toFixed(1)} ms of tasks in ${IDLE_SECONDS} s ` +
                `(${(busy / IDLE_SECONDS * 100).toFixed(2)}% of a core; the peer page ${(peerBusy * 1000).toFixed(1)} ms), ` +
                `${drawn} draws`);
    assert.ok(drawn >= c.draws[0] && drawn <= c.draws[1], `${drawn} draws`);
    assert.ok(busy - peerBusy < IDLE_SECONDS * IDLE_TASK_SHARE,
              `${(busy * 1000).toFixed(1)} ms of tasks while idle, ${(peerBusy * 1000).toFixed(1)} on the peer page`);
    await page.close();
  });
}

test('a hidden page draws nothing and keeps no timer, and blinks again when seen', async () => {
  const page = await session().newPage();
  await h.waitForStatus(page, (s) => s.draws > 0 && s.sleeping && s.timerSet, 'the board waiting for its blink');
  // Another tab in front hides this one.
  const other = await session().browser.newPage();
  await other.setContent('<p>in front</p>');
  assert.strictEqual(await page.evaluate(() => document.visibilityState), 'hidden');
  const hidden = await h.waitForStatus(page, (s) => !s.timerSet, 'the timer to go');
  const busy = await taskSeconds(page);
  const after = await h.status(page);
  console.log(`hidden for ${IDLE_SECONDS} s: ${after.draws - hidden.draws} draws, ${(busy * 1000).toFixed(1)} ms of tasks`);
  assert.strictEqual(after.draws, hidden.draws, 'drew while hidden');
  assert.strictEqual(after.timerSet, false, 'a timer while hidden');
  await other.close();
  await page.bringToFront();
  await h.waitForStatus(page, (s) => s.draws >= after.draws + 2, 'the blink again');
  await page.close();
});
