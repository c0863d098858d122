// make test-web: the browser build played in headless Chromium.
//
// A first visit on a fresh browser profile: the consent form is answered (as a
// grown-up: the padlock of the screen that asks for one, the parental gate), the
// app-open ad closed and Play pressed with touches, and the
// dish selection's screenshot held against the desktop build's of the same
// scene. The cake kitchen is played in the page (its script, through the
// headless runner's input path) for a photo of the cake, which the fridge
// (touched) shows in the album, and a grown-up saves as a download. Then the
// page's web requests are put through their limits, and a second visit checks
// what the browser kept: the settings, the consent answer and the album's
// photo (IndexedDB) and the page, its code and data (not asked of the server
// again), and that the mouse works as the same single pointer. The page is
// then checked as a browser checks an app before it offers to install it, and
// a new build served: its service worker takes over and the old cache goes;
// with the network off, the album still shows the kept photo.
//
// Then as a phone held upright (390 x 844, and 375 x 812 in a browser that
// makes no touches of a page's own, as Safari) and on its side (844 x 390),
// touch only, at 3 device pixels per CSS pixel, and as a tablet (1024 x 768): at the
// consent form, the app-open ad, the main menu, the album and the dish selection the
// scene fills at least 90 % of the screen's shorter side, and everything a
// child can press is at least 44 CSS px across; the game is played by touch to
// the dish selection. Upright, the page is then reloaded with the network off
// and must reach the main menu from what it kept.
//
// Any error in the browser's console, an uncaught exception or a failed
// request of the page fails the test; only the deliberate failures of the web
// request checks (addresses under /check/) are expected errors.
//
// Usage: node tests/web/test.mjs BUILD_WEB OUT_DIR   (OUT_DIR holds desktop-selection.png)
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { request } from 'node:http';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { PNG } from 'pngjs';
import { launchChromium } from './browser.mjs';
import { serve } from './serve.mjs';

const [webDir, outDir] = process.argv.slice(2);
if (!webDir || !outDir) {
  console.error('usage: node tests/web/test.mjs BUILD_WEB OUT_DIR');
  process.exit(2);
}

// The screenshots may differ where the two renderers round and smooth edges
// differently (WebGL in Chromium, SDL's renderer on the desktop): at most this
// share of pixels may differ by more than kPixelStep in a channel, and the
// mean difference of all channels stays under kMeanStep (of 255).
const kPixelStep = 48;
const kMaxDifferingShare = 0.02;
const kMeanStep = 3;
// A phone's screen: the scene at least this share of its shorter side, every
// control at least this many CSS px across (a child's fingertip).
const kMinFill = 0.9;
const kMinControlPx = 44;

let passed = 0;
let failed = 0;
function check(ok, what, detail = '') {
  if (ok) passed++;
  else failed++;
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}${detail ? ': ' + detail : ''}`);
  return ok;
}

// What the server was asked for, to tell what a visit fetched over the network.
const asked = [];
let server = await serve(webDir, 0);
const port = server.address().port;
const origin = `http://127.0.0.1:${port}`;
function logRequests(s) {
  s.on('request', (req) => asked.push(req.url));
  return s;
}
logRequests(server);
// The network off for good: the server gone, open connections cut.
function stopServer() {
  return new Promise((ok) => {
    server.close(ok);
    server.closeAllConnections();
  });
}
async function restartServer(dir) {
  await stopServer();
  server = logRequests(await serve(dir, port));
}
const pageFiles = JSON.parse(readFileSync(join(webDir, 'page.json'), 'utf8'));
const hashedFiles = Object.keys(pageFiles.files).filter((n) => /\.[0-9a-f]{10}\./.test(n));
// A phone's rule: no sound until the page is touched.
const browser = await launchChromium({}, ['--autoplay-policy=user-gesture-required', '--window-size=1920,1080']).catch((e) => {
  console.error(`test-web: ${e.message}`);
  process.exit(2);
});

let phase = 'game';
const problems = [];
function watch(page) {
  // The deliberate failures of the web request checks, and offline, the
  // cross-promotion the game asks of the network (it shows no tiles then).
  const expected = (text) => (phase === 'checks' && text.includes('/check/')) ||
    (phase === 'offline' && text.includes('/crosspromo/'));
  page.on('console', (m) => {
    const where = m.location()?.url || '';
    if (m.type() === 'error' && !expected(m.text() + ' ' + where)) problems.push(`console error: ${m.text()} (${where})`);
  });
  page.on('pageerror', (e) => problems.push(`uncaught: ${e.message}`));
  page.on('requestfailed', (r) => {
    if (!expected(r.url())) problems.push(`request failed: ${r.url()} (${r.failure()?.errorText})`);
  });
}

// The page's probe (src/platform/web/page_probe.cpp), installed before the page's own scripts.
function probe() {
  // The page asks for the whole screen (and landscape) at the first touch: the
  // asking is recorded, and headless Chromium's own fullscreen, which moves the
  // viewport under the test's touches, is not entered.
  window.tcAsked = [];
  Element.prototype.requestFullscreen = function () {
    tcAsked.push('fullscreen');
    return Promise.resolve();
  };
  if (screen.orientation)
    screen.orientation.lock = function (o) {
      tcAsked.push('orientation ' + o);
      return Promise.resolve();
    };
  const p = {
    ready: () => typeof Module !== 'undefined' && typeof Module._tc_page_scene === 'function' && !!Module.calledRun,
    str(s) {
      const b = new TextEncoder().encode(s + '\0');
      const at = Module._malloc(b.length);
      HEAPU8.set(b, at);
      return at;
    },
    scene: () => (p.ready() ? UTF8ToString(Module._tc_page_scene()) : ''),
    where(name) {
      if (!p.ready()) return null;
      const n = p.str(name), xy = Module._malloc(8);
      const found = Module._tc_page_where(n, xy);
      const px = [HEAPF32[xy >> 2], HEAPF32[(xy >> 2) + 1]];
      Module._free(n);
      Module._free(xy);
      if (!found) return null;
      return p.toScreen(px[0], px[1]);
    },
    // Canvas pixels to the screen's CSS px (through the page's quarter turn when upright).
    cssPerPixel() {
      const r = Module.canvas.getBoundingClientRect();
      return r.width / Module.canvas.width;
    },
    toScreen(x, y) {
      const r = Module.canvas.getBoundingClientRect(), k = r.width / Module.canvas.width;
      return turnCanvas.toScreen(r.left + x * k, r.top + y * k);
    },
    turned: () => document.documentElement.classList.contains('turned'),
    // What a child can press now, each with its size in CSS px.
    controls() {
      if (!p.ready()) return [];
      const k = p.cssPerPixel();
      return JSON.parse(UTF8ToString(Module._tc_page_controls())).map((c) => ({
        name: c.name, w: (c.x1 - c.x0) * k, h: (c.y1 - c.y0) * k }));
    },
    clearColour: () => Module._tc_page_clear_colour(),
    pref(key) {
      const k = p.str(key);
      const v = Module._tc_page_pref_int(k, -1);
      Module._free(k);
      return v;
    },
    request(url, picture, cap, timeoutMs, redirects) {
      const u = p.str(url);
      const id = Module._tc_page_request(u, picture ? 1 : 0, cap, timeoutMs, redirects);
      Module._free(u);
      return id;
    },
    state: (id) => JSON.parse(UTF8ToString(Module._tc_page_request_state(id))),
    gateKeys: () => (p.ready() ? JSON.parse(UTF8ToString(Module._tc_page_gate_keys())) : []),
    photos: () => (p.ready() ? Module._tc_page_photos() : -1),
    play(scene, script) {
      const a = p.str(scene), b = p.str(script);
      const failure = UTF8ToString(Module._tc_page_play(a, b));
      Module._free(a);
      Module._free(b);
      return failure;
    },
    firstFrame: () => performance.getEntriesByName('tiny-chefs-first-frame')[0]?.startTime ?? null,
    sound: () => (Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'),
  };
  window.tcProbe = p;
}

async function until(page, what, fn, arg, timeoutMs) {
  const t0 = Date.now();
  for (;;) {
    const v = await page.evaluate(fn, arg);
    if (v) return v;
    if (Date.now() - t0 > timeoutMs) throw new Error(`timed out after ${timeoutMs} ms waiting for ${what}`);
    await new Promise((r) => setTimeout(r, 50));
  }
}
const pause = (ms) => new Promise((r) => setTimeout(r, ms));
const sceneIs = (page, name, ms) => until(page, `scene "${name}"`, (n) => tcProbe.scene() === n, name, ms);
const placeOf = (page, name, ms) => until(page, `"${name}" on screen`, (n) => tcProbe.where(n), name, ms);

// A finger on the glass for a tenth of a second.
async function touch(page, name, ms = 10000) {
  const at = await placeOf(page, name, ms);
  await page.touchscreen.touchStart(at.x, at.y);
  await new Promise((r) => setTimeout(r, 100));
  await page.touchscreen.touchEnd();
  return at;
}

// The first start's consent, a grown-up's: the screen that asks for one, its
// padlock, the parental gate, then "Consent" on the form, all by touch
// (check: run on each of those screens first, as a phone's checks).
async function answerConsent(page, check) {
  await placeOf(page, 'ask_padlock', 15000);
  if (check) await check('the screen that asks for a grown-up');
  await touch(page, 'ask_padlock');
  const keys = await until(page, 'the parental gate', () => { const k = tcProbe.gateKeys(); return k.length && k; }, null, 5000);
  if (check) await check('the parental gate');
  for (const k of keys) await touch(page, k);
  await placeOf(page, 'ad:consent:yes', 5000);
  if (check) await check('the consent form');
  await touch(page, 'ad:consent:yes');
}

function compare(desktopFile, pageFile, diffFile) {
  const a = PNG.sync.read(readFileSync(desktopFile));
  const b = PNG.sync.read(readFileSync(pageFile));
  if (a.width !== b.width || a.height !== b.height)
    return { ok: false, detail: `sizes differ: ${a.width}x${a.height} and ${b.width}x${b.height}` };
  const diff = new PNG({ width: a.width, height: a.height });
  let differing = 0, sum = 0;
  for (let i = 0; i < a.data.length; i += 4) {
    let worst = 0;
    for (let c = 0; c < 3; c++) {
      const d = Math.abs(a.data[i + c] - b.data[i + c]);
      sum += d;
      worst = Math.max(worst, d);
    }
    const off = worst > kPixelStep;
    if (off) differing++;
    diff.data[i] = off ? 255 : a.data[i] >> 2;
    diff.data[i + 1] = diff.data[i + 2] = off ? 0 : a.data[i + 1] >> 2;
    diff.data[i + 3] = 255;
  }
  writeFileSync(diffFile, PNG.sync.write(diff));
  const share = differing / (a.width * a.height), mean = sum / (a.width * a.height * 3);
  return {
    ok: share <= kMaxDifferingShare && mean <= kMeanStep,
    detail: `${(share * 100).toFixed(2)}% of pixels differ by more than ${kPixelStep} (at most ${kMaxDifferingShare * 100}%), ` +
      `mean difference ${mean.toFixed(2)} (at most ${kMeanStep})`,
  };
}

// How far the scene reaches along its own height (backdrop past the 16:9 area
// included), as a share of the screen's shorter side: from a screenshot, the
// lines across the scene's up axis that show anything but the bare clear colour.
async function sceneFill(page) {
  const [colour, turned, dpr, shortSide] = await page.evaluate(() =>
    [tcProbe.clearColour(), tcProbe.turned(), devicePixelRatio, Math.min(innerWidth, innerHeight)]);
  const png = PNG.sync.read(Buffer.from(await page.screenshot()));
  const bare = [colour >> 16, (colour >> 8) & 255, colour & 255];
  // Upright the scene's up axis runs along the screen's x (its top at the right).
  const lines = turned ? png.width : png.height, along = turned ? png.height : png.width;
  let shown = 0;
  for (let l = 0; l < lines; l++) {
    let any = false;
    for (let a = 0; a < along && !any; a += 3) {
      const i = ((turned ? a * png.width + l : l * png.width + a)) * 4;
      any = Math.abs(png.data[i] - bare[0]) + Math.abs(png.data[i + 1] - bare[1]) + Math.abs(png.data[i + 2] - bare[2]) > 12;
    }
    if (any) shown++;
  }
  return shown / dpr / shortSide;
}

// A phone's checks of the screen as it stands: the scene's fill and the
// controls' size. The parental gate's keypad is a grown-up's, kept from a
// child on purpose: its sizes are only shown.
async function screenChecks(page, what, label) {
  const fill = await sceneFill(page);
  check(fill >= kMinFill, `${label}: the scene fills the screen's shorter side at ${what}`,
    `${(fill * 100).toFixed(0)} % (at least ${kMinFill * 100} %)`);
  // Banners are ads, not controls of the game (nothing of the game lies near one).
  const controls = (await page.evaluate(() => tcProbe.controls())).filter((c) => !c.name.startsWith('ad:banner:'));
  const small = controls.filter((c) => Math.min(c.w, c.h) < kMinControlPx);
  const least = controls.reduce((m, c) => Math.min(m, c.w, c.h), Infinity);
  if (what === 'the parental gate') {
    console.log(`note ${label}: the parental gate's keys for a grown-up, the smallest side ${least.toFixed(0)} CSS px`);
    return;
  }
  check(controls.length > 0 && small.length === 0, `${label}: every control at ${what} is at least ${kMinControlPx} CSS px`,
    controls.length === 0 ? 'nothing to press was found'
      : small.length ? small.map((c) => `"${c.name}" ${c.w.toFixed(0)} x ${c.h.toFixed(0)}`).join(', ')
        : `${controls.length} controls, the smallest side ${least.toFixed(0)} px`);
}

// One request to the server: its status, headers and body length.
function ask(path, headers = {}) {
  return new Promise((ok, fail) => {
    request(origin + path, { headers }, (res) => {
      let n = 0;
      res.on('data', (c) => (n += c.length));
      res.on('end', () => ok({ status: res.statusCode, headers: res.headers, length: n }));
    }).on('error', fail).end();
  });
}

// What make serve sends: the compressed copy the browser takes, validators, and
// how long a browser may keep each file.
async function serverChecks() {
  const wasm = Object.keys(pageFiles.files).find((n) => n.endsWith('.wasm'));
  const sizes = pageFiles.files[wasm];
  const cases = [
    ['the code to a browser that takes brotli', `/${wasm}`, { 'Accept-Encoding': 'gzip, deflate, br' }, 200, 'br', sizes.br],
    ['the code to one that takes gzip only', `/${wasm}`, { 'Accept-Encoding': 'gzip' }, 200, 'gzip', sizes.gz],
    ['the code to one that refuses brotli', `/${wasm}`, { 'Accept-Encoding': 'br;q=0, gzip' }, 200, 'gzip', sizes.gz],
    ['the code to one that takes neither', `/${wasm}`, {}, 200, undefined, sizes.raw],
  ];
  for (const [what, path, headers, status, encoding, length] of cases) {
    const r = await ask(path, headers);
    const wrong = [];
    if (r.status !== status) wrong.push(`status ${r.status}`);
    if (r.headers['content-encoding'] !== encoding) wrong.push(`Content-Encoding ${r.headers['content-encoding']}`);
    if (r.length !== length) wrong.push(`${r.length} bytes, not ${length}`);
    if (!/immutable/.test(r.headers['cache-control'] || '')) wrong.push(`Cache-Control ${r.headers['cache-control']}`);
    if (!r.headers.etag || !r.headers['last-modified']) wrong.push('no ETag or Last-Modified');
    check(wrong.length === 0, `the server sends ${what}`, wrong.join('; '));
  }
  const page = await ask('/', { 'Accept-Encoding': 'gzip' });
  check(page.headers['cache-control'] === 'no-cache' && page.headers['content-encoding'] === 'gzip',
    'the page itself is sent compressed and revalidated on each visit', JSON.stringify(page.headers['cache-control']));
  const again = await ask('/', { 'Accept-Encoding': 'gzip', 'If-None-Match': page.headers.etag });
  const since = await ask('/', { 'Accept-Encoding': 'gzip', 'If-Modified-Since': page.headers['last-modified'] });
  const other = await ask('/', { 'Accept-Encoding': 'gzip', 'If-None-Match': '"something else"' });
  check(again.status === 304 && again.length === 0 && since.status === 304 && other.status === 200,
    'a copy still good is answered 304 (by ETag and by date), another one gets the page',
    `${again.status}, ${since.status}, ${other.status}`);
}

const requestChecks = [
  // [what, address, picture, cap, timeout ms, redirects, expected]
  ['a text', '/check/text', false, 1024, 5000, 5, { networkError: false, code: 200, text: 'hello from the loopback' }],
  ['an answer that is not 2xx', '/check/missing', false, 1024, 5000, 5, { networkError: true, code: 404, error: 'HTTP status 404' }],
  ['a body over the cap, without Content-Length', '/check/big', false, 65536, 5000, 5,
    { networkError: true, error: 'the body is over the cap of 65536 bytes' }],
  ['an answer slower than the timeout', '/check/slow', false, 1024, 500, 5, { networkError: true, errorStarts: 'timed out' }],
  ['a redirect followed', '/check/redirect', false, 1024, 5000, 5, { networkError: false, text: 'hello from the loopback' }],
  ['a redirect with none allowed', '/check/redirect', false, 1024, 5000, 0, { networkError: true, error: 'more than 0 redirects' }],
  ['a redirect to a file', '/check/to-file', false, 1024, 5000, 5, { networkError: true }],
  ['another scheme', 'ftp://127.0.0.1/x', false, 1024, 5000, 5,
    { networkError: true, error: 'only http and https addresses are fetched (ftp:)' }],
  ['a picture', '/check/tile.png', true, 1 << 20, 5000, 5, { networkError: false, picture: true }],
  ['a picture over the cap', '/check/tile.png', true, 100, 5000, 5,
    { networkError: true, picture: false, error: 'the body is over the cap of 100 bytes' }],
  ['a picture that claims a huge size', '/check/huge.png', true, 1 << 20, 5000, 5,
    { networkError: true, picture: false, error: 'picture of 100000 x 100000 is over the limit of 2048' }],
  ['a body that is no picture', '/check/not-a-picture.png', true, 1 << 20, 5000, 5,
    { networkError: true, picture: false, error: 'not a picture (neither PNG nor JPEG)' }],
];

// Phones and a tablet: touch only, a phone at 3 device pixels per CSS pixel.
const phone = { deviceScaleFactor: 3, hasTouch: true, isMobile: true };
const devices = [
  { name: 'phone upright 390x844', viewport: { width: 390, height: 844, ...phone }, shots: 'phone-upright', offline: true },
  // Safari makes no touches of a page's own: held upright, the page passes the finger on as the mouse.
  { name: 'phone upright 375x812, a browser without page-made touches', viewport: { width: 375, height: 812, ...phone },
    noTouchCopies: true },
  { name: 'phone on its side 844x390', viewport: { width: 844, height: 390, ...phone, isLandscape: true }, shots: 'phone-side' },
  { name: 'tablet 1024x768', viewport: { width: 1024, height: 768, deviceScaleFactor: 2, hasTouch: true, isMobile: true,
    isLandscape: true } },
];

const figures = {};
let exitCode = 0;
try {
  const page = await browser.newPage();
  await page.setViewport({ width: 1920, height: 1080, deviceScaleFactor: 1, hasTouch: true });
  await page.evaluateOnNewDocument(probe);
  watch(page);

  await serverChecks();

  // ---- first visit ----
  const t0 = Date.now();
  await page.goto(`${origin}/`, { waitUntil: 'load' });
  await until(page, 'the first frame', () => tcProbe.firstFrame(), null, 60000);
  figures.firstFrameMs = await page.evaluate(() => tcProbe.firstFrame());
  check((await page.evaluate(() => tcProbe.sound())) === 'none', 'no sound before the first touch');
  await answerConsent(page);
  const sound = await until(page, 'the sound running', () => tcProbe.sound() === 'running' && 'running', null, 3000)
    .catch(() => page.evaluate(() => tcProbe.sound()));
  check(sound === 'running', 'the sound runs from the first touch on', sound);
  await sceneIs(page, 'MainMenu', 15000);
  check(true, 'the main menu is reached', `${((Date.now() - t0) / 1000).toFixed(1)} s after loading`);
  await touch(page, 'ad:close', 15000);  // the app-open ad, once its close button shows
  check(true, 'the app-open ad closed (touched)');
  await new Promise((r) => setTimeout(r, 500));
  await touch(page, 'play');
  await sceneIs(page, 'Loading', 5000);
  check(true, 'Play (touched) leads to the loading screen');
  await sceneIs(page, 'Selection', 10000);
  check(true, 'the dish selection is reached');
  await new Promise((r) => setTimeout(r, 2000));
  const shot = join(outDir, 'page-selection.png');
  await page.screenshot({ path: shot });
  const cmp = compare(join(outDir, 'desktop-selection.png'), shot, join(outDir, 'selection-diff.png'));
  check(cmp.ok, 'the dish selection looks as on the desktop', cmp.detail);
  check(await page.evaluate(() => tcProbe.pref('IsFirst')) === 1, 'the main menu stored its first-run mark');
  check(problems.length === 0, 'no error in the console while playing', problems.join('; '));
  problems.length = 0;

  // ---- the album: a finished cake's photo, taken by the page's own renderer ----
  // No ad over the kitchen while its script plays (the page's ads fill, the
  // headless runs' do not): "RemoveAds" for the kitchen only.
  const cake = readFileSync(join(dirname(fileURLToPath(import.meta.url)), '../scripts/cake_kitchen.tcs'), 'utf8');
  const played = await page.evaluate((s) => tcProbe.play('CakeScene', 'set-pref "RemoveAds" 1\n' + s), cake);
  check(played === '', 'the cake kitchen plays to its end in the page', played);
  check(await page.evaluate(() => tcProbe.photos()) === 1, 'the finished cake left one photo');
  await page.evaluate(() => tcProbe.play('MainMenu', 'set-pref "RemoveAds" 0\nwait 0.1'));
  await pause(1000);
  await touch(page, 'fridge');
  await sceneIs(page, 'Album', 5000);
  check(true, 'the fridge (touched) opens the album');
  await placeOf(page, 'picture', 2000).then(() => check(true, 'the album shows the cake\'s photo'))
    .catch(() => check(false, 'the album shows the cake\'s photo'));
  await pause(1500);
  await page.screenshot({ path: join(outDir, 'page-album.png') });
  // Save a copy, for a grown-up behind the gate: the page offers it as a download.
  await page.evaluate(() => { Module.tcDownloads = []; });
  await touch(page, 'open');
  await touch(page, 'parents');
  const albumKeys = await until(page, 'the parental gate', () => { const k = tcProbe.gateKeys(); return k.length && k; }, null, 5000);
  for (const k of albumKeys) await touch(page, k);
  await touch(page, 'photos', 5000);
  await touch(page, 'photos_save', 5000);
  const downloads = await until(page, 'the download', () => Module.tcDownloads.length && Module.tcDownloads, null, 3000)
    .catch(() => []);
  check(downloads.length === 1 && /^Tiny Chefs cake .*\.png$/.test(downloads[0].name) && downloads[0].size > 1000,
    'save a copy offers the photo as a download', JSON.stringify(downloads));
  await page.screenshot({ path: join(outDir, 'page-album-saved.png') });
  await touch(page, 'photos_close');
  await touch(page, 'corner_close');
  await touch(page, 'close');
  check(problems.length === 0, 'no error in the console in the album', problems.join('; '));
  problems.length = 0;

  // ---- the page's web requests against their limits ----
  phase = 'checks';
  for (const [what, address, picture, cap, timeoutMs, redirects, want] of requestChecks) {
    const id = await page.evaluate((a) => tcProbe.request(...a), [address.startsWith('/') ? origin + address : address,
      picture, cap, timeoutMs, redirects]);
    const got = await until(page, `the request for ${what}`, (i) => { const s = tcProbe.state(i); return s.done && s; }, id, 10000);
    const wrong = [];
    for (const [k, v] of Object.entries(want)) {
      if (k === 'errorStarts') {
        if (!got.error.startsWith(v)) wrong.push(`error "${got.error}" does not start with "${v}"`);
      } else if (got[k] !== v) wrong.push(`${k} is ${JSON.stringify(got[k])}, not ${JSON.stringify(v)}`);
    }
    check(wrong.length === 0, `web request: ${what}`, wrong.join('; '));
  }
  check(problems.length === 0, 'no unexpected error in the console during the web request checks', problems.join('; '));
  problems.length = 0;
  phase = 'game';

  // ---- second visit: what the browser kept ----
  await until(page, 'the service worker in charge', () => navigator.serviceWorker.controller !== null, null, 15000);
  await pause(500);  // the last copy to IndexedDB
  asked.length = 0;
  await page.reload({ waitUntil: 'load' });
  await until(page, 'the first frame', () => tcProbe.firstFrame(), null, 60000);
  figures.firstFrameCachedMs = await page.evaluate(() => tcProbe.firstFrame());
  check(await page.evaluate(() => tcProbe.pref('IsFirst')) === 1, 'the settings are kept across visits (read at the splash)');
  const again = asked.filter((u) => u === '/' || u === '/index.html' || hashedFiles.some((n) => u.endsWith('/' + n)));
  check(again.length === 0, 'the page, its code and its data are not asked of the server again', again.join(', '));
  let formShown = false;
  const t1 = Date.now();
  while (Date.now() - t1 < 9000) {
    if (await page.evaluate(() => tcProbe.where('ad:consent:yes') || tcProbe.where('ask_padlock'))) formShown = true;
    if (await page.evaluate(() => tcProbe.scene() === 'MainMenu')) break;
    await pause(50);
  }
  check(!formShown, 'the consent answer is kept across visits (no form on the second)');
  await sceneIs(page, 'MainMenu', 10000);
  check(await page.evaluate(() => tcProbe.photos()) === 1, 'the album\'s photo is kept across visits (IndexedDB)');
  await placeOf(page, 'pinned', 3000).then(() => check(true, 'the fridge shows the kept photo'))
    .catch(() => check(false, 'the fridge shows the kept photo'));
  // The mouse is the same pointer as a finger: it closes this visit's app-open ad.
  const close = await placeOf(page, 'ad:close', 15000);
  await page.mouse.click(close.x, close.y, { delay: 100 });
  await until(page, 'the app-open ad gone', () => !tcProbe.where('ad:close'), null, 2000)
    .then(() => check(true, 'a mouse click closes the app-open ad'))
    .catch((e) => check(false, 'a mouse click closes the app-open ad', e.message));
  check(problems.length === 0, 'no error in the console on the second visit', problems.join('; '));
  problems.length = 0;

  // ---- the album offline: the page from its worker, the photo from IndexedDB ----
  await page.setOfflineMode(true);
  await stopServer();
  phase = 'offline';
  try {
    await page.reload({ waitUntil: 'load' });
    await sceneIs(page, 'MainMenu', 30000);
    await placeOf(page, 'ad:close', 15000).then((at) => page.mouse.click(at.x, at.y, { delay: 100 })).catch(() => {});
    await pause(1000);
    await touch(page, 'fridge');
    await sceneIs(page, 'Album', 5000);
    await placeOf(page, 'picture', 2000).then(() => check(true, 'with the network off the album shows the kept photo'))
      .catch(() => check(false, 'with the network off the album shows the kept photo'));
    await pause(1000);
    await page.screenshot({ path: join(outDir, 'page-album-offline.png') });
    check(problems.length === 0, 'no error in the console in the album offline', problems.join('; '));
    problems.length = 0;
  } finally {
    phase = 'game';
    await page.setOfflineMode(false);
    server = logRequests(await serve(webDir, port));
  }

  // ---- installable, as the browser judges it ----
  const cdp = await page.createCDPSession();
  const { errors: manifestErrors, data: manifestText } = await cdp.send('Page.getAppManifest');
  check(manifestErrors.length === 0, 'the browser reads the web app manifest without errors',
    manifestErrors.map((e) => e.message).join('; '));
  const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
  check(installabilityErrors.length === 0, 'the browser finds nothing that stops installing the page',
    installabilityErrors.map((e) => e.errorId + (e.errorArguments.length ? ` (${e.errorArguments.map((a) => a.value).join(', ')})` : '')).join('; '));
  const manifest = JSON.parse(manifestText || '{}');
  const wants = [
    ['name', manifest.name === 'Tiny Chefs'],
    ['display fullscreen or standalone', ['fullscreen', 'standalone'].includes(manifest.display)],
    ['orientation landscape', manifest.orientation === 'landscape'],
    ['theme and background colours', /^#[0-9a-f]{6}$/i.test(manifest.theme_color) && /^#[0-9a-f]{6}$/i.test(manifest.background_color)],
  ];
  check(wants.every(([, ok]) => ok), 'the manifest names the app, full screen, landscape and its colours',
    wants.filter(([, ok]) => !ok).map(([w]) => w).join(', '));
  const iconSizes = [];
  for (const icon of manifest.icons || []) {
    const got = await page.evaluate(async (src) => {
      const res = await fetch(src);
      const img = new Image();
      img.src = URL.createObjectURL(await res.blob());
      await img.decode();
      return [res.headers.get('Content-Type'), img.naturalWidth, img.naturalHeight];
    }, icon.src);
    iconSizes.push(`${got[1]}x${got[2]}` === icon.sizes && got[0] === 'image/png' ? icon.sizes : `${icon.src}: ${got.join(' ')}`);
  }
  check(iconSizes.includes('192x192') && iconSizes.includes('512x512') && iconSizes.every((v) => /^\d+x\d+$/.test(v)),
    'the icons are PNGs of the sizes the manifest gives, 192 and 512', iconSizes.join(', '));
  await cdp.detach();

  // ---- a new build served: its worker takes over, the old cache goes ----
  const newer = mkdtempSync(join(tmpdir(), 'tc-web-newer-'));
  try {
    cpSync(webDir, newer, { recursive: true, filter: (f) => !/CMakeFiles|page-data|linked|\.a$/.test(f) });
    const oldCache = `tiny-chefs-${pageFiles.version}`, newCache = `tiny-chefs-${pageFiles.version}n`;
    for (const [file, from, to] of [['sw.js', `'${pageFiles.version}'`, `'${pageFiles.version}n'`],
                                    ['index.html', '<title>', '<meta name="build" content="newer"><title>']]) {
      const text = readFileSync(join(newer, file), 'utf8');
      writeFileSync(join(newer, file), text.replace(from, to));
      rmSync(join(newer, file + '.br'), { force: true });
      rmSync(join(newer, file + '.gz'), { force: true });
    }
    check(await page.evaluate(() => caches.keys()).then((k) => k.includes(oldCache)),
      'the page is kept in a cache named with its build', oldCache);
    await restartServer(newer);
    await page.reload({ waitUntil: 'load' });
    const keys = await until(page, 'the new build\'s cache alone', async (want) => {
      const k = await caches.keys();
      return k.length === 1 && k[0] === want && k;
    }, newCache, 20000).catch(() => page.evaluate(() => caches.keys()));
    check(keys.length === 1 && keys[0] === newCache, 'a new build\'s worker keeps it in a new cache and deletes the old',
      keys.join(', '));
    await page.reload({ waitUntil: 'load' });
    check(await page.evaluate(() => document.querySelector('meta[name="build"]')?.content === 'newer'),
      'the visit after that plays the new build');
    await until(page, 'the first frame', () => tcProbe.firstFrame(), null, 60000);
  } catch (e) {
    check(false, 'a new build is taken', e.message);
  } finally {
    await restartServer(webDir);
    rmSync(newer, { recursive: true, force: true });
  }
  check(problems.length === 0, 'no error in the console while a new build is taken', problems.join('; '));
  problems.length = 0;
  await page.close();

  // ---- as a phone and a tablet, touch only ----
  for (const device of devices) {
    const label = device.name;
    const context = await browser.createBrowserContext();
    const phone = await context.newPage();
    try {
      await phone.setViewport(device.viewport);
      if (device.noTouchCopies)
        await phone.evaluateOnNewDocument(() => {
          window.Touch = function () { throw new TypeError('Illegal constructor'); };
        });
      await phone.evaluateOnNewDocument(probe);
      watch(phone);
      await phone.goto(`${origin}/`, { waitUntil: 'load' });
      await until(phone, 'the first frame', () => tcProbe.firstFrame(), null, 60000);
      await answerConsent(phone, (what) => screenChecks(phone, what, label));
      const asked = await until(phone, 'the whole screen asked for', () => tcAsked.length === 2 && tcAsked.join(', '), null, 2000)
        .catch(() => phone.evaluate(() => tcAsked.join(', ')));
      check(asked === 'fullscreen, orientation landscape', `${label}: the first touch asks for the whole screen, held landscape`,
        asked || 'nothing asked');
      await sceneIs(phone, 'MainMenu', 15000);
      await placeOf(phone, 'ad:close', 15000);
      await screenChecks(phone, 'the app-open ad', label);
      await touch(phone, 'ad:close');
      await until(phone, 'the app-open ad gone', () => !tcProbe.where('ad:close'), null, 3000);
      await pause(1500);  // the menu's buttons in place
      await screenChecks(phone, 'the main menu', label);
      if (device.shots) await phone.screenshot({ path: join(outDir, `${device.shots}-menu.png`) });
      // The album on the fridge, empty on a first visit: its house and settings by touch.
      await touch(phone, 'fridge');
      await sceneIs(phone, 'Album', 15000);
      await pause(800);
      await screenChecks(phone, 'the album', label);
      if (device.shots) await phone.screenshot({ path: join(outDir, `${device.shots}-album.png`) });
      await touch(phone, 'home');
      await sceneIs(phone, 'MainMenu', 15000);
      await pause(1500);
      await touch(phone, 'play');
      await sceneIs(phone, 'Selection', 15000);
      await pause(2000);
      await screenChecks(phone, 'the dish selection', label);
      check(true, `${label}: played by touch to the dish selection`);
      if (device.shots) await phone.screenshot({ path: join(outDir, `${device.shots}-selection.png`) });
      check(problems.length === 0, `${label}: no error in the console`, problems.join('; '));
      problems.length = 0;

      if (device.offline) {
        await until(phone, 'the service worker in charge', () => navigator.serviceWorker.controller !== null, null, 15000);
        await pause(500);  // the last copy to IndexedDB
        await phone.setOfflineMode(true);
        await stopServer();
        phase = 'offline';
        try {
          await phone.reload({ waitUntil: 'load' });
          await sceneIs(phone, 'MainMenu', 30000);
          check(true, `${label}: with the network off a reload reaches the main menu`);
          if (device.shots) await phone.screenshot({ path: join(outDir, `${device.shots}-offline-menu.png`) });
          check(problems.length === 0, `${label}: no error in the console offline`, problems.join('; '));
          problems.length = 0;
        } finally {
          phase = 'game';
          await phone.setOfflineMode(false);
          server = logRequests(await serve(webDir, port));
        }
      }
    } catch (e) {
      check(false, `${label}: the page plays through`, e.message);
      if (problems.length) console.log('console: ' + problems.join('\n  '));
      problems.length = 0;
    } finally {
      await context.close();
    }
  }
} catch (e) {
  check(false, 'the page plays through', e.message);
  if (problems.length) console.log('console: ' + problems.join('\n  '));
} finally {
  await browser.close();
  server.close();
}
if (figures.firstFrameMs !== undefined)
  console.log(`first frame: ${figures.firstFrameMs.toFixed(0)} ms after navigation (first visit), ` +
    `${figures.firstFrameCachedMs?.toFixed(0) ?? '?'} ms (second visit, from what the service worker kept)`);
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : exitCode);
