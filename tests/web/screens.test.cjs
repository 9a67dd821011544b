// The page shows what the headless display's snapshot shows for the same
// keys, dot for dot: the canvas read back against the PNG.
'use strict';

const { test } = require('node:test');
const assert = require('node:assert');
const h = require('./harness.cjs');

const CASES = [
  { name: 'the title board', program: 'reader', keys: '' },
  { name: 'a menu after a shot under ARTICLES', program: 'reader', keys: '{Right}{Enter}' },
  { name: 'a text article scrolled', program: 'reader', keys: '{Right}{Enter}{Enter}{PgDn}{Down}{Down}' },
  { name: 'an ANSI page', program: 'reader', keys: '{Right}{Enter}{Down}{Down}{Enter}' },
  { name: 'the board after a menu closed, cannon moved', program: 'reader', keys: '{Right}{Enter}{Esc}{Left}{Left}' },
  { name: 'the picture at 320x200', program: 'picshow', keys: '' },
];

const session = h.useSession();

for (const c of CASES) {
  test(`${c.name} (${c.program} ${JSON.stringify(c.keys)})`, async () => {
    const native = h.runHeadless(c.program, c.keys);
    assert.ok(native.png, `the headless ${c.program} wrote no snapshot (exit ${native.code})`);
    const page = await session().newPage({ query: c.program === 'picshow' ? '?program=picshow' : '' });
    // The first frame comes before any key, as the program starts.
    await h.waitForStatus(page, (s) => s.draws > 0 && s.sleeping, 'the first frame');
    await h.typeKeys(page, c.keys);
    const result = await h.waitForCanvas(page, native.png);
    assert.ok(result.same, `canvas against the headless snapshot: ${result.why}`);
    await page.close();
  });
}
