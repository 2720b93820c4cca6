// Takes the README's picture of the page (docs/web-screenshot.png): the built page in headless Chromium
// with the field of docs/screenshot.scene opened through its file chooser, after nine seconds of play
// (the status message has gone by then).
// Usage: node scripts/web-screenshot.mjs [build directory]   (build/ unless given; needs `make web`)
import { execFileSync } from 'node:child_process';
import { mkdtemp, readFile, rm } from 'node:fs/promises';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { servePage } from '../web/tests/serve.mjs';

const root = path.join(path.dirname(fileURLToPath(import.meta.url)), '..');
const build = path.resolve(process.argv[2] ?? path.join(root, 'build'));
const require = createRequire(path.join(root, 'web', 'package.json'));
const { chromium } = require('playwright-core');

const work = await mkdtemp(path.join(os.tmpdir(), 'granulix-web-shot-'));
const field = path.join(work, 'pole.granulix');
const scene = await readFile(path.join(root, 'docs', 'screenshot.scene'), 'utf8');
execFileSync(path.join(build, 'granulix-sim'), ['-'], { input: `${scene}\nsave ${field}\n` });
const server = await servePage(path.join(build, 'web'));
const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
  args: ['--no-sandbox', '--disable-gpu'],
});
try {
  const page = await browser.newPage({ viewport: { width: 1120, height: 800 } });
  await page.goto(server.url);
  await page.waitForFunction(() => document.body.dataset.ready === 'true');
  await page.setInputFiles('#fieldChooser', field);
  await page.waitForTimeout(9000);
  await page.screenshot({ path: path.join(root, 'docs', 'web-screenshot.png') });
  console.log('wrote docs/web-screenshot.png');
} finally {
  await browser.close();
  await server.close();
  await rm(work, { recursive: true, force: true });
}
