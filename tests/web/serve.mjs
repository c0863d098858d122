// Serves the browser build (on the loopback unless told a host), with sample
// cross-promotion resources at /crosspromo/ (the page's crosspromo.json points
// there) and, for make test-web, answers that test the page's web requests at
// /check/.
//
// Each file goes as its precompressed .br or .gz copy when the browser takes
// that encoding, with an ETag and Last-Modified to revalidate against; files
// whose names carry their content's hash (index.<hash>.wasm) may be kept for
// good, the others are revalidated on each visit.
//
//   node tests/web/serve.mjs BUILD_DIR [PORT] [HOST]     (make serve)
import { createHash } from 'node:crypto';
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { networkInterfaces } from 'node:os';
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
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
};
const hashed = /\.[0-9a-f]{10}\.[a-z]+$/;

// The encodings the request takes, by the Accept-Encoding header (q=0 refuses one).
export function acceptedEncodings(header) {
  const taken = new Set();
  for (const part of (header || '').split(',')) {
    const [name, ...params] = part.trim().toLowerCase().split(';');
    const q = params.map((p) => p.trim()).find((p) => p.startsWith('q='));
    if (name && !(q && Number(q.slice(2)) === 0)) taken.add(name);
  }
  return taken;
}

// A file as sent: its bytes in one encoding, and the validators of those bytes.
const sent = new Map();  // path -> { mtimeMs, size, body, etag }
async function sendable(file, info) {
  const had = sent.get(file);
  if (had && had.mtimeMs === info.mtimeMs && had.size === info.size) return had;
  const body = await readFile(file);
  const entry = { mtimeMs: info.mtimeMs, size: info.size, body,
                  etag: `"${createHash('sha1').update(body).digest('hex').slice(0, 20)}"` };
  sent.set(file, entry);
  return entry;
}

async function variant(file, encodings) {
  for (const [enc, ext] of [['br', '.br'], ['gzip', '.gz']]) {
    if (!encodings.has(enc)) continue;
    try {
      const info = await stat(file + ext);
      if (info.isFile()) return { file: file + ext, info, encoding: enc };
    } catch {}
  }
  const info = await stat(file);
  if (!info.isFile()) throw new Error('not a file');
  return { file, info, encoding: null };
}

// Whether the browser's copy is still good: If-None-Match first, then If-Modified-Since.
function fresh(req, etag, modified) {
  const match = req.headers['if-none-match'];
  if (match !== undefined)
    return match.trim() === '*' || match.split(',').some((t) => t.trim().replace(/^W\//, '') === etag);
  const since = Date.parse(req.headers['if-modified-since'] || '');
  return !Number.isNaN(since) && Math.floor(modified / 1000) * 1000 <= since;
}

async function sendFile(req, res, file) {
  const v = await variant(file, acceptedEncodings(req.headers['accept-encoding']));
  const entry = await sendable(v.file, v.info);
  // Each encoding is its own entity, with its own tag.
  const etag = v.encoding ? entry.etag.replace(/"$/, `-${v.encoding}"`) : entry.etag;
  const headers = {
    'Content-Type': types[extname(file)] || 'application/octet-stream',
    'Cache-Control': hashed.test(file) ? 'public, max-age=31536000, immutable' : 'no-cache',
    ETag: etag,
    'Last-Modified': new Date(v.info.mtimeMs).toUTCString(),
    Vary: 'Accept-Encoding',
  };
  if (v.encoding) headers['Content-Encoding'] = v.encoding;
  if (fresh(req, etag, v.info.mtimeMs)) {
    res.writeHead(304, headers);
    return res.end();
  }
  headers['Content-Length'] = entry.body.length;
  res.writeHead(200, headers);
  res.end(req.method === 'HEAD' ? undefined : entry.body);
}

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

export function serve(dir, port = 0, host = '127.0.0.1') {
  const root = resolve(dir);
  const server = createServer(async (req, res) => {
    let path;
    try {
      path = decodeURIComponent(new URL(req.url, 'http://localhost').pathname);
    } catch {
      res.writeHead(400, { 'Content-Type': 'text/plain' });
      return res.end('bad address');
    }
    if (req.method !== 'GET' && req.method !== 'HEAD') {
      res.writeHead(405, { Allow: 'GET, HEAD' });
      return res.end();
    }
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
      await sendFile(req, res, file);
    } catch {
      res.writeHead(404, { 'Content-Type': 'text/plain' });
      res.end('not found');
    }
  });
  return new Promise((ok, fail) => {
    server.once('error', fail);
    server.listen(port, host, () => ok(server));
  });
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const dir = process.argv[2] || 'build/web';
  const portText = process.argv[3] || '8642';
  const host = process.argv[4] || '127.0.0.1';
  const port = Number(portText);
  if (!/^\d+$/.test(portText) || port > 65535) {
    console.error(`serve: PORT must be a number 0..65535, not "${portText}"`);
    process.exit(2);
  }
  try {
    await stat(join(dir, 'index.html'));
  } catch {
    console.error(`serve: ${dir}/index.html is missing: run make web`);
    process.exit(2);
  }
  const server = await serve(dir, port, host).catch((e) => {
    console.error(`serve: cannot listen on ${host}:${port}: ${e.message}`);
    process.exit(2);
  });
  const at = server.address().port;
  if (host === '0.0.0.0' || host === '::') {
    const mine = Object.values(networkInterfaces()).flat().filter((a) => a && !a.internal && a.family === 'IPv4');
    console.log(`Tiny Chefs is served on every network of this machine, port ${at} (Ctrl-C stops):`);
    for (const a of mine) console.log(`  http://${a.address}:${at}/`);
    console.log('  (offline play and installing need https or localhost: see the README)');
  } else {
    console.log(`Tiny Chefs is at http://${host.includes(':') ? `[${host}]` : host}:${at}/ (Ctrl-C stops)`);
  }
}
