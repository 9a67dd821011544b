// A static file server for the browser site, on the loopback address only.
// The tests start it on a free port; scripts/serve-web runs it by hand:
//
//   node tests/web/static_server.cjs SITE_DIR [PORT]
'use strict';

const fs = require('fs');
const http = require('http');
const path = require('path');

const LOOPBACK = '127.0.0.1';
const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  // The browser compiles WebAssembly while it streams in only when the
  // server names its type.
  '.wasm': 'application/wasm',
  '.png': 'image/png',
};

// The longest path the site could hold; anything longer is no file of it.
const MAX_PATH_CHARS = 1024;

// The file under base that a request's URL names, or null when the path
// cannot name one: a broken or overlong percent-escape, a control byte
// (a NUL makes every file call throw), a path too long, or one that
// climbs out of the site.
function siteFile(base, url) {
  let name;
  try {
    name = decodeURIComponent(new URL(url, 'http://localhost').pathname);
  } catch {
    return null;
  }
  if (name.length > MAX_PATH_CHARS || /[\u0000-\u001f\u007f]/.test(name)) return null;
  if (name.endsWith('/')) name += 'index.html';
  const file = path.resolve(base, '.' + name);
  if (file !== base && !file.startsWith(base + path.sep)) return null;
  return file;
}

function answer(response, status, text) {
  response.writeHead(status, { 'Content-Type': 'text/plain', 'Content-Length': Buffer.byteLength(text) });
  response.end(text);
}

// Serves the regular files under root: 400 for a path it cannot use, 404
// for one that names nothing there. No request ends the server: what the
// handler did not foresee is a 500, and a request node cannot parse (a
// header too large, a broken request line) gets node's own 4xx.
function serveSite(root, port = 0) {
  const base = path.resolve(root);
  const server = http.createServer((request, response) => {
    try {
      if (request.method !== 'GET' && request.method !== 'HEAD') {
        response.setHeader('Allow', 'GET, HEAD');
        answer(response, 405, 'only GET and HEAD\n');
        return;
      }
      const file = siteFile(base, request.url);
      if (!file) {
        answer(response, 400, 'bad path\n');
        return;
      }
      // Only a regular file: a FIFO or a device would hold the read open.
      fs.stat(file, (statError, info) => {
        if (statError || !info.isFile()) {
          answer(response, 404, 'not found\n');
          return;
        }
        fs.readFile(file, (error, bytes) => {
          if (error) {
            answer(response, 404, 'not found\n');
            return;
          }
          const type = TYPES[path.extname(file).toLowerCase()] || 'application/octet-stream';
          response.writeHead(200, { 'Content-Type': type, 'Content-Length': bytes.length, 'Cache-Control': 'no-cache' });
          response.end(request.method === 'HEAD' ? undefined : bytes);
        });
      });
    } catch (error) {
      if (response.headersSent) response.destroy();
      else answer(response, 500, 'server error\n');
    }
  });
  // A client that goes away mid-answer is no fault of the server's.
  server.on('clientError', (error, socket) => {
    if (error.code === 'ECONNRESET' || !socket.writable) {
      socket.destroy();
      return;
    }
    const status = error.code === 'HPE_HEADER_OVERFLOW' ? '431 Request Header Fields Too Large' : '400 Bad Request';
    socket.end(`HTTP/1.1 ${status}\r\nConnection: close\r\nContent-Length: 0\r\n\r\n`);
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, LOOPBACK, () => resolve({ server, url: `http://${LOOPBACK}:${server.address().port}/` }));
  });
}

module.exports = { serveSite, LOOPBACK };

if (require.main === module) {
  const [root, port] = process.argv.slice(2);
  if (!root || !fs.existsSync(path.join(root, 'index.html'))) {
    console.error(`usage: static_server.cjs SITE_DIR [PORT]  (no index.html in ${root || 'SITE_DIR'})`);
    process.exit(2);
  }
  serveSite(root, Number(port || 8000)).then(({ url }) => console.log(`Serving ${path.resolve(root)} at ${url}`));
}
