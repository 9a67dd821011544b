// Installable and offline: the manifest and its icons make the page an
// app Chromium would install, and after one visit the page loads again
// and plays, the magazine and the picture, with the server gone.
'use strict';

const { test } = require('node:test');
const assert = require('node:assert');
const h = require('./harness.cjs');

const session = h.useSession();

test('Chromium finds the page installable: a manifest, its icons, a service worker', async () => {
  const page = await session().newPage();
  await h.waitForStatus(page, (s) => s.draws > 0 && s.sleeping, 'the first frame');
  await page.evaluate(() => navigator.serviceWorker.ready);
  const cdp = await page.createCDPSession();
  const manifest = await cdp.send('Page.getAppManifest');
  assert.deepStrictEqual(manifest.errors, [], 'the manifest has errors');
  const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
  assert.deepStrictEqual(installabilityErrors, [], 'not installable');
  const icons = await page.evaluate(async () => {
    const shown = await (await fetch('manifest.webmanifest')).json();
    return Promise.all(shown.icons.map(async (icon) => {
      const image = new Image();
      image.src = icon.src;
      await image.decode();
      return { src: icon.src, sizes: icon.sizes, drawn: `${image.naturalWidth}x${image.naturalHeight}` };
    }));
  });
  for (const icon of icons) assert.strictEqual(icon.drawn, icon.sizes, `${icon.src} is not the size it says`);
  await page.close();
});

test('after one visit the page loads and plays with the server stopped', async () => {
  const page = await session().newPage();
  await h.waitForStatus(page, (s) => s.draws > 0 && s.sleeping, 'the first frame');
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: h.DEADLINE_MS });
  await session().stopServer();
  const offline = await session().browser.newPage();
  await offline.goto(session().url, { waitUntil: 'load' });
  await h.waitForStatus(offline, (s) => s.draws > 0 && s.sleeping, 'the first frame offline');
  for (const c of [{ program: 'reader', keys: '{Right}{Enter}', click: null },
                   { program: 'picshow', keys: '', click: '#show-picture' }]) {
    if (c.click) await offline.click(c.click);
    await h.waitForStatus(offline, (s) => s.program === c.program && s.draws > 0 && s.sleeping, `${c.program} offline`);
    await h.typeKeys(offline, c.keys);
    const native = h.runHeadless(c.program, c.keys);
    const shown = await h.waitForCanvas(offline, native.png);
    assert.ok(shown.same, `${c.program} offline: ${shown.why}`);
  }
  await offline.close();
  await page.close();
});
