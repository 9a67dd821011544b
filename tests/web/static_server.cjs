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

// Serves files under root; anything outside it, or missing, is a 404.
function serveSite(root, port = 0) {
  const base = path.resolve(root);
  const server = http.createServer((request, response) => {
    let name;
    try {
      name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    } catch {
      response.writeHead(400).end();
      return;
    }
    if (name.endsWith('/')) name += 'index.html';
    const file = path.resolve(base, '.' + name);
    if (file !== base && !file.startsWith(base + path.sep)) {
      response.writeHead(404).end();
      return;
    }
    fs.readFile(file, (error, bytes) => {
      if (error) {
        response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
        return;
      }
      const type = TYPES[path.extname(file).toLowerCase()] || 'application/octet-stream';
      response.writeHead(200, { 'Content-Type': type, 'Content-Length': bytes.length, 'Cache-Control': 'no-cache' });
      response.end(request.method === 'HEAD' ? undefined : bytes);
    });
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
