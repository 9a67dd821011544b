// Blinking characters blink at the PC's rate and nothing else changes: the
// title board is lit as the headless snapshot draws it and dark as the
// snapshot's text dump drawn with blinking characters off, dot for dot;
// and the turns reach the screen the browser composes, not only the canvas.
'use strict';

const { test } = require('node:test');
const assert = require('node:assert');
const h = require('./harness.cjs');

const BLINK_HALF_PERIOD_MS = 267;
const TURNS = 8;

const session = h.useSession();

test('blinking cells turn at the PC rate and the rest stays', async () => {
  const native = h.runHeadless('reader', '', { dump: true });
  assert.ok(native.png, `no headless snapshot (exit ${native.code})`);
  const lit = native.png;
  const dark = h.blinkOffPicture(native.dumpFile);
  assert.notDeepStrictEqual(lit, dark, 'the board has no blinking character');
  const page = await session().newPage();
  for (const [phase, picture] of [['lit', lit], ['dark', dark], ['lit again', lit]]) {
    const result = await h.waitForCanvas(page, picture);
    assert.ok(result.same, `${phase}: ${result.why}`);
  }
  // On a board at rest every draw is a blink turn.
  const before = await h.status(page);
  await h.waitForStatus(page, (s) => s.draws >= before.draws + TURNS, `${TURNS} blink turns`);
  const times = (await h.status(page)).drawTimes.slice(-TURNS);
  const gaps = times.slice(1).map((t, i) => t - times[i]).sort((a, b) => a - b);
  const median = gaps[Math.floor(gaps.length / 2)];
  assert.ok(Math.abs(median - BLINK_HALF_PERIOD_MS) < BLINK_HALF_PERIOD_MS * 0.1,
            `blink turns ${gaps.map(Math.round).join(', ')} ms apart, not ${BLINK_HALF_PERIOD_MS}`);
  await page.close();
});

test('the turns of the blink reach the screen as shown', async () => {
  const page = await session().newPage();
  await h.waitForStatus(page, (st) => st.draws > 0 && st.sleeping, 'the first frame');
  const box = await page.$eval('#view', (view) => {
    const rect = view.getBoundingClientRect();
    return { x: rect.x, y: rect.y, width: rect.width, height: rect.height };
  });
  // What the browser shows of the canvas, shot until it has changed and
  // come back to a look it had.
  const looks = [];
  const cameBack = () => looks.length >= 3 && looks.slice(0, -1).includes(looks[looks.length - 1]);
  const until = Date.now() + h.DEADLINE_MS;
  while (!cameBack() && Date.now() < until) {
    // Within the viewport as it stands: a shot beyond it resizes the
    // page, which redraws the whole canvas.
    const shot = (await page.screenshot({ clip: box, captureBeyondViewport: false })).toString('base64');
    if (looks[looks.length - 1] !== shot) looks.push(shot);
    await new Promise((resolve) => setTimeout(resolve, 40));
  }
  assert.ok(cameBack(), `the screen took ${new Set(looks).size} look(s) while the board blinked, ` +
                        'and did not turn back');
  await page.close();
});
