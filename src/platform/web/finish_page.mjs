// The last step of make web: the linked page (index.html, .js, .wasm, .data
// in LINKED) made into the page that is served (OUT):
// - the code and the data under names that carry their content's hash
//   (index.<hash>.wasm), which a server may let browsers keep for good;
// - the web app manifest with the icons, and the service worker with the
//   build's version and the files it keeps;
// - beside every file that compresses, a .br and a .gz copy for servers that
//   send them as they are (make serve does);
// - page.json: each file's size as stored, gzip'd and brotli'd.
// Files of earlier builds are removed.
//
// Usage: node finish_page.mjs LINKED OUT WEB_SRC ICON_DIR
import { createHash } from 'node:crypto';
import { existsSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';

const [linked, out, src, iconDir] = process.argv.slice(2);
if (!iconDir) {
  console.error('usage: node finish_page.mjs LINKED OUT WEB_SRC ICON_DIR');
  process.exit(2);
}

const hash = (bytes) => createHash('sha256').update(bytes).digest('hex').slice(0, 10);
const read = (dir, name) => {
  try {
    return readFileSync(join(dir, name));
  } catch (e) {
    console.error(`finish_page: cannot read ${join(dir, name)}: ${e.message}`);
    process.exit(2);
  }
};
function replaceOnce(text, marker, value, file) {
  if (!text.includes(marker)) {
    console.error(`finish_page: ${file} has no ${marker}`);
    process.exit(2);
  }
  return text.split(marker).join(value);
}

const page = new Map();  // served name -> bytes
const built = {};        // linked name -> served name
for (const name of ['index.js', 'index.wasm', 'index.data']) {
  const bytes = read(linked, name);
  const [base, ext] = name.split('.');
  built[name] = `${base}.${hash(bytes)}.${ext}`;
  page.set(built[name], bytes);
}
const icons = [];
for (const size of [192, 512]) {
  const bytes = read(iconDir, `icon-${size}.png`);
  const name = `icon-${size}.${hash(bytes)}.png`;
  page.set(name, bytes);
  icons.push({ src: name, sizes: `${size}x${size}`, type: 'image/png', purpose: 'any' });
}

const gz = (b) => gzipSync(b, { level: 9 });
const br = (b) => brotliCompressSync(b, {
  params: { [constants.BROTLI_PARAM_QUALITY]: 11, [constants.BROTLI_PARAM_SIZE_HINT]: b.length },
});

let html = read(linked, 'index.html').toString();
html = replaceOnce(html, 'src="index.js"', `src="${built['index.js']}"`, 'index.html');
html = replaceOnce(html, '{/*page-files*/}',
  JSON.stringify({ 'index.wasm': built['index.wasm'], 'index.data': built['index.data'] }), 'index.html');
const sizes = {};
for (const name of ['index.wasm', 'index.data']) {
  const bytes = page.get(built[name]);
  sizes[name] = [bytes.length, gz(bytes).length];
}
html = replaceOnce(html, '{/*page-sizes*/}', JSON.stringify(sizes), 'index.html');
html = replaceOnce(html, '/*page-icon*/', icons[0].src, 'index.html');

let manifest = read(src, 'manifest.webmanifest').toString();
manifest = replaceOnce(manifest, '"page-icons"', JSON.stringify(icons), 'manifest.webmanifest');
JSON.parse(manifest);  // a broken template fails the build, not the browser

page.set('index.html', Buffer.from(html));
page.set('manifest.webmanifest', Buffer.from(manifest));
const cached = ['./', ...[...page.keys()].filter((n) => n !== 'index.html')];
const version = createHash('sha256')
  .update([...page.entries()].map(([n, b]) => `${n}:${hash(b)}`).sort().join('\n'))
  .digest('hex')
  .slice(0, 12);
let worker = read(src, 'service_worker.js').toString();
worker = replaceOnce(worker, '/*page-version*/', version, 'service_worker.js');
worker = replaceOnce(worker, '/*page-cached*/[]', JSON.stringify(cached), 'service_worker.js');
page.set('sw.js', Buffer.from(worker));

// What is there from earlier builds goes (the names of this build stay).
const ours = /^(index\.([0-9a-f]{10}\.)?(js|wasm|data)|icon-\d+\.[0-9a-f]{10}\.png|index\.html|sw\.js|manifest\.webmanifest|page\.json)(\.br|\.gz)?$/;
for (const name of readdirSync(out))
  if (ours.test(name) && !page.has(name.replace(/\.(br|gz)$/, ''))) rmSync(join(out, name));

const compresses = /\.(html|js|wasm|data|webmanifest)$/;
const listing = {};
for (const [name, bytes] of page) {
  const file = join(out, name);
  const entry = { raw: bytes.length };
  const same = existsSync(file) && statSync(file).size === bytes.length && readFileSync(file).equals(bytes);
  if (!same) writeFileSync(file, bytes);
  if (compresses.test(name)) {
    // A hashed name's copies are those of its content: made once.
    const kept = same && /\.[0-9a-f]{10}\./.test(name) && existsSync(file + '.gz') && existsSync(file + '.br');
    if (!kept) {
      writeFileSync(file + '.gz', gz(bytes));
      writeFileSync(file + '.br', br(bytes));
    }
    entry.gz = statSync(file + '.gz').size;
    entry.br = statSync(file + '.br').size;
  }
  listing[name] = entry;
}
writeFileSync(join(out, 'page.json'), JSON.stringify({ version, files: listing }, null, 2) + '\n');
const total = (k) => Object.values(listing).reduce((s, e) => s + (e[k] ?? e.raw), 0);
console.log(`the page (version ${version}): ${(total('raw') / 1e6).toFixed(2)} MB, ` +
  `${(total('gz') / 1e6).toFixed(2)} MB gzip'd, ${(total('br') / 1e6).toFixed(2)} MB brotli'd`);
