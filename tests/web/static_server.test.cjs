// The site's server against hostile requests: each gets a status (400 for
// a path the server cannot use) and the server still serves the page after
// every one. Needs only node: no browser, no built site.
'use strict';

const { test, before, after } = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const http = require('http');
const net = require('net');
const os = require('os');
const path = require('path');
const { serveSite } = require('./static_server.cjs');

// Generous: the machine may be slow and loaded.
const DEADLINE_MS = 30000;
const PAGE = '<!doctype html><title>site</title>\n';

let site;
let server;
let port;
before(async () => {
  site = fs.mkdtempSync(path.join(os.tmpdir(), 'zavovu-server-'));
  fs.writeFileSync(path.join(site, 'index.html'), PAGE);
  fs.mkdirSync(path.join(site, 'folder'));
  // A file beside the site that traversal would reach.
  fs.writeFileSync(path.join(path.dirname(site), `${path.basename(site)}-secret`), 'secret\n');
  const served = await serveSite(site);
  server = served.server;
  port = server.address().port;
});
after(() => {
  server.close();
  fs.rmSync(site, { recursive: true, force: true });
  fs.rmSync(`${site}-secret`, { force: true });
});

// Sends bytes as they are and gives back the status of the answer, or null
// when the server closed without one. The client hangs up first only when
// told to; otherwise the server closes once it has answered.
function rawRequest(bytes, hangUp) {
  return new Promise((resolve, reject) => {
    const socket = net.connect(port, '127.0.0.1');
    const chunks = [];
    const timer = setTimeout(() => { socket.destroy(); reject(new Error('no answer and no close')); }, DEADLINE_MS);
    socket.on('data', (chunk) => chunks.push(chunk));
    socket.on('error', () => {});
    socket.on('close', () => {
      clearTimeout(timer);
      const answer = Buffer.concat(chunks).toString('latin1');
      const status = /^HTTP\/1\.[01] (\d{3})/.exec(answer);
      resolve(status ? Number(status[1]) : null);
    });
    if (hangUp) socket.end(Buffer.from(bytes, 'latin1'));
    else socket.write(Buffer.from(bytes, 'latin1'));
  });
}

function get(name) {
  return new Promise((resolve, reject) => {
    const request = http.get({ host: '127.0.0.1', port, path: name, timeout: DEADLINE_MS }, (response) => {
      let body = '';
      response.setEncoding('utf8');
      response.on('data', (chunk) => { body += chunk; });
      response.on('end', () => resolve({ status: response.statusCode, body }));
    });
    request.on('timeout', () => request.destroy(new Error('no answer')));
    request.on('error', reject);
  });
}

const line = (target) => `GET ${target} HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n`;
const secret = () => `${path.basename(site)}-secret`;

// Each request and the status it must get; hangUp: the client closes its
// side after sending (null: it sent nothing, so there is nothing to answer).
const HOSTILE = [
  { name: 'a NUL, escaped', request: () => line('/%00'), status: 400 },
  { name: 'a NUL before an extension', request: () => line('/index.html%00.png'), status: 400 },
  { name: 'a NUL, raw in the request line', request: () => line('/\0'), status: 400 },
  { name: 'an escaped newline and ESC', request: () => line('/a%0Ab%1B'), status: 400 },
  { name: 'a lone percent', request: () => line('/%'), status: 400 },
  { name: 'a percent and one digit', request: () => line('/%4'), status: 400 },
  { name: 'a percent and no digits', request: () => line('/%zz'), status: 400 },
  { name: 'a UTF-8 sequence cut short', request: () => line('/%E2%94'), status: 400 },
  { name: 'an overlong dot (C0 AE)', request: () => line('/%C0%AE%C0%AE/etc/passwd'), status: 400 },
  { name: 'an overlong slash (E0 80 AF)', request: () => line('/..%E0%80%AF..%E0%80%AFetc'), status: 400 },
  { name: 'a surrogate half', request: () => line('/%ED%A0%80'), status: 400 },
  { name: 'escaped slashes climbing out', request: () => line(`/..%2F${secret()}`), status: 400 },
  { name: 'escaped dots climbing out', request: () => line(`/%2e%2e/${secret()}`), status: 404 },
  { name: 'plain dots climbing out', request: () => line(`/../${secret()}`), status: 404 },
  { name: 'backslashes climbing out', request: () => line(`/..\\${secret()}`), status: 404 },
  { name: 'an absolute URL to another host', request: () => line(`http://example.com/../${secret()}`), status: 404 },
  { name: 'the asterisk form', request: () => line('*'), status: 404 },
  { name: 'a path far too long', request: () => line('/' + 'a'.repeat(8000)), status: 400 },
  { name: 'a folder without its index', request: () => line('/folder'), status: 404 },
  { name: 'a header of a megabyte', request: () => `GET / HTTP/1.1\r\nHost: x\r\nX-Big: ${'a'.repeat(1 << 20)}\r\n\r\n`, status: 431 },
  { name: 'ten thousand headers', request: () => `GET / HTTP/1.1\r\n${'X-A: b\r\n'.repeat(10000)}\r\n`, status: 431 },
  { name: 'a broken request line', request: () => 'GARBAGE\r\n\r\n', status: 400 },
  { name: 'a negative length', request: () => 'GET / HTTP/1.1\r\nHost: x\r\nContent-Length: -1\r\n\r\n', status: 400 },
  { name: 'a method that is not GET', request: () => 'DELETE / HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n', status: 405 },
  { name: 'a request cut off in its headers', request: () => 'GET / HTTP/1.1\r\nHost: x\r\nX-Half', status: 400, hangUp: true },
  { name: 'nothing at all', request: () => '', status: null, hangUp: true },
];

test('every hostile request gets its status and the page is still served after it', async () => {
  for (const row of HOSTILE) {
    const status = await rawRequest(row.request(), row.hangUp);
    assert.strictEqual(status, row.status, `${row.name}: status`);
    const page = await get('/');
    assert.deepStrictEqual(page, { status: 200, body: PAGE }, `${row.name}: the page after it`);
  }
});

test('the site is served and nothing outside it', async () => {
  assert.deepStrictEqual(await get('/index.html'), { status: 200, body: PAGE });
  assert.strictEqual((await get('/missing.js')).status, 404);
  assert.strictEqual((await get(`/..%2f${secret()}`)).status, 400);
});
