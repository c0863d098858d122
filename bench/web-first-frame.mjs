// Run by bench/web-first-frame: what a visit downloads, and medians of the
// time from navigation to the game's first frame (the page's
// "tiny-chefs-first-frame" mark), each run in a fresh browser profile, on a
// first and a second visit, over the loopback as it is and over a link held to
// 10 Mbit/s and 60 ms latency (Chromium's own network throttling).
//
// --against TREE measures another checkout's build (TREE/build/web, served by
// TREE/tests/web/serve.mjs, as that revision served it) in the same runs,
// interleaved: the floor to hold this build against.
import { mkdtempSync, rmSync } from 'node:fs';
import { request } from 'node:http';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import { launchChromium } from '../tests/web/browser.mjs';
import { serve } from '../tests/web/serve.mjs';

const args = process.argv.slice(2);
let against = null;
const at = args.indexOf('--against');
if (at >= 0) {
  against = resolve(args[at + 1] || '');
  args.splice(at, 2);
}
const [web, runsText] = args;
const runs = Number(runsText || 10);
const link = { offline: false, latency: 60, download: (10e6 / 8), upload: (10e6 / 8) };

const builds = [{ name: 'this build', url: `http://127.0.0.1:${(await serve(web, 0)).address().port}/` }];
if (against) {
  const { serve: theirs } = await import(pathToFileURL(join(against, 'tests/web/serve.mjs')).href);
  builds.push({ name: `against ${against}`, url: `http://127.0.0.1:${(await theirs(join(against, 'build/web'), 0)).address().port}/` });
}

async function firstFrame(page) {
  for (let i = 0; i < 2400; i++) {
    const t = await page.evaluate(() => performance.getEntriesByName('tiny-chefs-first-frame')[0]?.startTime ?? null);
    if (t !== null) return t;
    await new Promise((r) => setTimeout(r, 25));
  }
  throw new Error('no first frame within 60 s');
}

// One visit: the time to the first frame, and the page's responses (address, bytes on the wire, encoding).
async function visit(page, cdp, url, reload) {
  const got = new Map();
  const onResponse = (e) => got.set(e.requestId, { url: e.response.url, encoding: e.response.headers['content-encoding'] ||
    e.response.headers['Content-Encoding'] || '', fromCache: e.response.fromDiskCache || e.response.fromServiceWorker, bytes: 0 });
  const onDone = (e) => { if (got.has(e.requestId)) got.get(e.requestId).bytes = e.encodedDataLength; };
  cdp.on('Network.responseReceived', onResponse);
  cdp.on('Network.loadingFinished', onDone);
  if (reload) await page.reload();
  else await page.goto(url);
  const t = await firstFrame(page);
  cdp.off('Network.responseReceived', onResponse);
  cdp.off('Network.loadingFinished', onDone);
  return { t, responses: [...got.values()] };
}

async function measure(build, throttled) {
  const profile = mkdtempSync(join(tmpdir(), 'tc-web-bench-'));
  const browser = await launchChromium({ userDataDir: profile });
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: 1920, height: 1080 });
    const cdp = await page.createCDPSession();
    await cdp.send('Network.enable');
    if (throttled)
      await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: link.latency,
        downloadThroughput: link.download, uploadThroughput: link.upload });
    const first = await visit(page, cdp, build.url, false);
    // What the page keeps for the next visit is put away meanwhile.
    await new Promise((r) => setTimeout(r, throttled ? 6000 : 2000));
    const second = await visit(page, cdp, build.url, true);
    return { first, second };
  } finally {
    await browser.close();
    rmSync(profile, { recursive: true, force: true });
  }
}

// The bytes of what a first visit fetched, asked again in each encoding.
function bodyBytes(url, encoding) {
  return new Promise((ok, fail) => {
    request(url, { headers: { 'Accept-Encoding': encoding } }, (res) => {
      let n = 0;
      res.on('data', (c) => (n += c.length));
      res.on('end', () => ok(n));
    }).on('error', fail).end();
  });
}
async function weights(responses) {
  const urls = [...new Set(responses.map((r) => r.url).filter((u) => u.startsWith('http') && !u.includes('/crosspromo/')))];
  const out = {};
  for (const enc of ['br', 'gzip', 'identity']) {
    out[enc] = 0;
    for (const u of urls) out[enc] += await bodyBytes(u, enc);
  }
  return out;
}

const median = (v) => {
  const s = [...v].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
const mb = (n) => `${(n / 1e6).toFixed(2)} MB`;

const results = builds.map(() => ({ loop: [[], []], slow: [[], []], responses: null }));
for (let i = 0; i < runs; i++)
  for (const throttled of [false, true])
    // Interleaved, in turn first, so that neither always runs on a warmer machine.
    for (const k of i % 2 ? [...builds.keys()].reverse() : [...builds.keys()]) {
      const m = await measure(builds[k], throttled);
      const r = results[k];
      (throttled ? r.slow : r.loop)[0].push(m.first.t);
      (throttled ? r.slow : r.loop)[1].push(m.second.t);
      if (!r.responses) r.responses = m.first.responses;
      if (throttled && i === 0) r.secondOnWire = m.second.responses.reduce((s, x) => s + x.bytes, 0);
    }

for (const [k, b] of builds.entries()) {
  const r = results[k];
  const w = await weights(r.responses);
  const wire = r.responses.filter((x) => !x.url.includes('/crosspromo/'));
  const encodings = [...new Set(wire.map((x) => x.encoding || 'none'))].join(', ');
  console.log(`${b.name}:`);
  console.log(`  the page as served: ${mb(w.br)} brotli, ${mb(w.gzip)} gzip, ${mb(w.identity)} uncompressed ` +
    `(${wire.length} files; Chromium took ${mb(wire.reduce((s, x) => s + x.bytes, 0))} over the wire, encoding ${encodings})`);
  console.log(`  first frame, loopback (median of ${runs}): first visit ${median(r.loop[0]).toFixed(0)} ms, ` +
    `second ${median(r.loop[1]).toFixed(0)} ms`);
  console.log(`  first frame, 10 Mbit/s and 60 ms (median of ${runs}): first visit ${median(r.slow[0]).toFixed(0)} ms, ` +
    `second ${median(r.slow[1]).toFixed(0)} ms (the second took ${mb(r.secondOnWire ?? 0)} over the wire)`);
}
process.exit(0);
