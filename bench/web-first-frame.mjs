// Run by bench/web-first-frame: medians of the time from navigation to the
// game's first frame (the page's "tiny-chefs-first-frame" mark), each run in a
// fresh browser profile, first and second visit.
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { launchChromium } from '../tests/web/browser.mjs';
import { serve } from '../tests/web/serve.mjs';

const [web, runsText] = process.argv.slice(2);
const runs = Number(runsText || 10);
const server = await serve(web, 0);
const url = `http://127.0.0.1:${server.address().port}/`;

async function firstFrame(page) {
  for (let i = 0; i < 1200; i++) {
    const t = await page.evaluate(() => performance.getEntriesByName('tiny-chefs-first-frame')[0]?.startTime ?? null);
    if (t !== null) return t;
    await new Promise((r) => setTimeout(r, 25));
  }
  throw new Error('no first frame within 30 s');
}

const first = [], second = [];
for (let i = 0; i < runs; i++) {
  const profile = mkdtempSync(join(tmpdir(), 'tc-web-bench-'));
  const browser = await launchChromium({ userDataDir: profile });
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: 1920, height: 1080 });
    await page.goto(url);
    first.push(await firstFrame(page));
    await new Promise((r) => setTimeout(r, 1500));  // the data package is put in IndexedDB meanwhile
    await page.reload();
    second.push(await firstFrame(page));
  } finally {
    await browser.close();
    rmSync(profile, { recursive: true, force: true });
  }
}
server.close();
const median = (v) => {
  const s = [...v].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
console.log(`first frame after navigation (median of ${runs}): first visit ${median(first).toFixed(0)} ms, ` +
  `second visit ${median(second).toFixed(0)} ms`);
