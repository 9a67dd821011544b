// Blinking characters blink at the PC's rate and nothing else changes: the
// title board is lit as the headless snapshot draws it and dark as the
// snapshot's text dump drawn with blinking characters off, dot for dot.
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
