// Serves the browser build on the loopback, with sample cross-promotion
// resources at /crosspromo/ (the page's crosspromo.json points there) and, for
// make test-web, answers that test the page's web requests at /check/.
//
//   node tests/web/serve.mjs BUILD_DIR [PORT]     (make serve)
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';
import { PNG } from 'pngjs';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.txt': 'text/plain; charset=utf-8',
};

// A tile picture: a rounded card in the game's colours with a stripe per game.
function tile(hue) {
  const size = 192;
  const png = new PNG({ width: size, height: size });
  for (let y = 0; y < size; y++)
    for (let x = 0; x < size; x++) {
      const i = (y * size + x) * 4;
      const edge = Math.min(x, y, size - 1 - x, size - 1 - y);
      const stripe = Math.floor((x + y) / 24) % 2 === 0;
      const c = edge < 10 ? [255, 255, 255] : stripe ? hue : hue.map((v) => Math.round(v * 0.8));
      png.data[i] = c[0];
      png.data[i + 1] = c[1];
      png.data[i + 2] = c[2];
      png.data[i + 3] = 255;
    }
  return PNG.sync.write(png);
}

const games = { bakery: [242, 140, 90], pets: [110, 190, 230], garden: [120, 200, 110] };
const crosspromo = new Map();
for (const [name, hue] of Object.entries(games)) {
  crosspromo.set(`/crosspromo/${name}/link.txt`, ['text/plain', Buffer.from(`https://games.example/${name}`)]);
  crosspromo.set(`/crosspromo/${name}/tile.png`, ['image/png', tile(hue)]);
}
crosspromo.set('/crosspromo/ads_status.txt', ['text/plain', Buffer.from('1.0')]);
crosspromo.set('/crosspromo/banner_status.txt', ['text/plain', Buffer.from('on')]);

// A PNG header that claims a picture far over any limit, and no pixels.
function hugeClaim() {
  const b = Buffer.alloc(33);
  Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]).copy(b, 0);
  b.writeUInt32BE(13, 8);
  b.write('IHDR', 12);
  b.writeUInt32BE(100000, 16);
  b.writeUInt32BE(100000, 20);
  return b;
}

// Answers for the page's own checks of its web requests.
function check(path, res) {
  const send = (code, type, body, headers = {}) => {
    res.writeHead(code, { 'Content-Type': type, ...headers });
    res.end(body);
  };
  switch (path) {
    case '/check/text':
      return send(200, 'text/plain', 'hello from the loopback');
    case '/check/missing':
      return send(404, 'text/plain', 'no such thing');
    case '/check/big': {
      // No Content-Length: the cap must be counted as the body arrives.
      res.writeHead(200, { 'Content-Type': 'text/plain' });
      const chunk = Buffer.alloc(16 * 1024, 'x');
      let n = 0;
      const more = () => {
        if (n++ >= 8 || res.destroyed) return res.end();
        res.write(chunk, more);
      };
      return more();
    }
    case '/check/slow':
      return setTimeout(() => send(200, 'text/plain', 'too late'), 5000).unref();
    case '/check/redirect':
      return send(302, 'text/plain', '', { Location: '/check/text' });
    case '/check/to-file':
      return send(302, 'text/plain', '', { Location: 'file:///etc/passwd' });
    case '/check/tile.png':
      return send(200, 'image/png', crosspromo.get('/crosspromo/bakery/tile.png')[1]);
    case '/check/huge.png':
      return send(200, 'image/png', hugeClaim());
    case '/check/not-a-picture.png':
      return send(200, 'image/png', 'GIF89a, not a PNG at all');
    default:
      return send(404, 'text/plain', 'no such check');
  }
}

export function serve(dir, port = 0) {
  const root = resolve(dir);
  const server = createServer(async (req, res) => {
    const path = decodeURIComponent(new URL(req.url, 'http://localhost').pathname);
    if (path.startsWith('/check/')) return check(path, res);
    const sample = crosspromo.get(path);
    if (sample) {
      res.writeHead(200, { 'Content-Type': sample[0], 'Cache-Control': 'no-cache' });
      return res.end(sample[1]);
    }
    const file = normalize(join(root, path === '/' ? 'index.html' : path));
    if (file !== root && !file.startsWith(root + sep)) {
      res.writeHead(403);
      return res.end();
    }
    try {
      const info = await stat(file);
      if (!info.isFile()) throw new Error('not a file');
      const body = await readFile(file);
      // The page revalidates; the game's data is kept by the page itself.
      res.writeHead(200, { 'Content-Type': types[extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-cache' });
      res.end(body);
    } catch {
      res.writeHead(404, { 'Content-Type': 'text/plain' });
      res.end('not found');
    }
  });
  return new Promise((ok, fail) => {
    server.once('error', fail);
    server.listen(port, '127.0.0.1', () => ok(server));
  });
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const dir = process.argv[2] || 'build/web';
  const port = Number(process.argv[3] || 8642);
  try {
    await stat(join(dir, 'index.html'));
  } catch {
    console.error(`serve: ${dir}/index.html is missing: run make web`);
    process.exit(2);
  }
  const server = await serve(dir, port).catch((e) => {
    console.error(`serve: cannot listen on 127.0.0.1:${port}: ${e.message}`);
    process.exit(2);
  });
  console.log(`Tiny Chefs is at http://127.0.0.1:${server.address().port}/ (Ctrl-C stops)`);
}
