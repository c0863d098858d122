// Headless Chromium for the web test and bench: Debian's chromium (or the one
// $CHROMIUM names) found on PATH, driven by puppeteer-core, which downloads no
// browser of its own.
import { accessSync, constants } from 'node:fs';
import { delimiter, join } from 'node:path';
import puppeteer from 'puppeteer-core';

export function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || '').split(delimiter))
    for (const n of ['chromium', 'chromium-browser', 'google-chrome']) {
      try {
        accessSync(join(dir, n), constants.X_OK);
        return join(dir, n);
      } catch {}
    }
  return null;
}

// options: puppeteer's launch options (userDataDir, ...); extraArgs: more flags.
export function launchChromium(options = {}, extraArgs = []) {
  const executablePath = findChromium();
  if (!executablePath) throw new Error('no chromium on PATH (apt-get install chromium, or set CHROMIUM)');
  const args = [
    // No calls home: on a closed network each would fail, many at a time.
    '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--disable-quic',
    // WebGL without a GPU.
    '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    ...extraArgs,
  ];
  // Chromium will not start as root without it; for any other user its sandbox stays on.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath, headless: true, args, ...options });
}
