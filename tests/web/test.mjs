// make test-web: the browser build played in headless Chromium.
//
// A first visit on a fresh browser profile: the consent form is answered (as a
// grown-up: the padlock of the screen that asks for one, the parental gate), the
// app-open ad closed and Play pressed with touches, and the
// dish selection's screenshot held against the desktop build's of the same
// scene. Then the page's web requests are put through their limits, and a
// second visit checks what the browser kept: the settings and the consent
// answer (IndexedDB) and the game's data (not fetched again), and that the
// mouse works as the same single pointer.
//
// Any error in the browser's console, an uncaught exception or a failed
// request of the page fails the test; only the deliberate failures of the web
// request checks (addresses under /check/) are expected errors.
//
// Usage: node tests/web/test.mjs BUILD_WEB OUT_DIR   (OUT_DIR holds desktop-selection.png)
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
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

let passed = 0;
let failed = 0;
function check(ok, what, detail = '') {
  if (ok) passed++;
  else failed++;
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}${detail ? ': ' + detail : ''}`);
  return ok;
}

const server = await serve(webDir, 0);
const origin = `http://127.0.0.1:${server.address().port}`;
// A phone's rule: no sound until the page is touched.
const browser = await launchChromium({}, ['--autoplay-policy=user-gesture-required', '--window-size=1920,1080']).catch((e) => {
  console.error(`test-web: ${e.message}`);
  process.exit(2);
});

let phase = 'game';
const problems = [];
const dataFetches = [];
function watch(page) {
  const expected = (text) => phase === 'checks' && text.includes('/check/');
  page.on('console', (m) => {
    const where = m.location()?.url || '';
    if (m.type() === 'error' && !expected(m.text() + ' ' + where)) problems.push(`console error: ${m.text()} (${where})`);
  });
  page.on('pageerror', (e) => problems.push(`uncaught: ${e.message}`));
  page.on('requestfailed', (r) => {
    if (!expected(r.url())) problems.push(`request failed: ${r.url()} (${r.failure()?.errorText})`);
  });
  page.on('request', (r) => {
    if (r.url().endsWith('/index.data')) dataFetches.push(r.url());
  });
}

// The page's probe (src/platform/web/page_probe.cpp), installed before the page's own scripts.
function probe() {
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
      const r = Module.canvas.getBoundingClientRect(), k = r.width / Module.canvas.width;
      return { x: r.left + px[0] * k, y: r.top + px[1] * k };
    },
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

const figures = {};
let exitCode = 0;
try {
  const page = await browser.newPage();
  await page.setViewport({ width: 1920, height: 1080, deviceScaleFactor: 1, hasTouch: true });
  await page.evaluateOnNewDocument(probe);
  watch(page);

  // ---- first visit ----
  const t0 = Date.now();
  await page.goto(`${origin}/`, { waitUntil: 'load' });
  await until(page, 'the first frame', () => tcProbe.firstFrame(), null, 60000);
  figures.firstFrameMs = await page.evaluate(() => tcProbe.firstFrame());
  check((await page.evaluate(() => tcProbe.sound())) === 'none', 'no sound before the first touch');
  // Consent is a grown-up's: the screen that asks for one, its padlock, the gate, then the form.
  await touch(page, 'ask_padlock', 15000);
  const keys = await until(page, 'the parental gate', () => { const k = tcProbe.gateKeys(); return k.length && k; }, null, 5000);
  for (const k of keys) await touch(page, k);
  await touch(page, 'ad:consent:yes', 5000);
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
  await new Promise((r) => setTimeout(r, 500));  // the last copy to IndexedDB
  dataFetches.length = 0;
  await page.reload({ waitUntil: 'load' });
  await until(page, 'the first frame', () => tcProbe.firstFrame(), null, 60000);
  figures.firstFrameCachedMs = await page.evaluate(() => tcProbe.firstFrame());
  check(await page.evaluate(() => tcProbe.pref('IsFirst')) === 1, 'the settings are kept across visits (read at the splash)');
  check(dataFetches.length === 0, 'the game data is not fetched again', dataFetches.join(', '));
  let formShown = false;
  const t1 = Date.now();
  while (Date.now() - t1 < 9000) {
    if (await page.evaluate(() => tcProbe.where('ad:consent:yes') || tcProbe.where('ask_padlock'))) formShown = true;
    if (await page.evaluate(() => tcProbe.scene() === 'MainMenu')) break;
    await new Promise((r) => setTimeout(r, 50));
  }
  check(!formShown, 'the consent answer is kept across visits (no form on the second)');
  await sceneIs(page, 'MainMenu', 10000);
  // The mouse is the same pointer as a finger: it closes this visit's app-open ad.
  const close = await placeOf(page, 'ad:close', 15000);
  await page.mouse.click(close.x, close.y, { delay: 100 });
  await until(page, 'the app-open ad gone', () => !tcProbe.where('ad:close'), null, 2000)
    .then(() => check(true, 'a mouse click closes the app-open ad'))
    .catch((e) => check(false, 'a mouse click closes the app-open ad', e.message));
  check(problems.length === 0, 'no error in the console on the second visit', problems.join('; '));
} catch (e) {
  check(false, 'the page plays through', e.message);
  if (problems.length) console.log('console: ' + problems.join('\n  '));
} finally {
  await browser.close();
  server.close();
}
if (figures.firstFrameMs !== undefined)
  console.log(`first frame: ${figures.firstFrameMs.toFixed(0)} ms after navigation (first visit), ` +
    `${figures.firstFrameCachedMs?.toFixed(0) ?? '?'} ms (second visit, data from IndexedDB)`);
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : exitCode);
