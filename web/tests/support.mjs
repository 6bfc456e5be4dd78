// What the browser tests share: the site served on 127.0.0.1 for the run,
// Debian's chromium driven headless through puppeteer-core, the desktop
// binaries to compare with, and a small picture folder.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';
import { serve } from '../serve.mjs';

// The locale of the tests, as the CTest entries set it: under the POSIX
// locale chromium takes no file whose path goes beyond ASCII.
process.env.LC_ALL = 'C.UTF-8';

// Every temporary directory of the tests, and of the programs that they
// start, is made inside one of the run's own, removed when the run ends.
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'scrview-web-run-'));
process.env.TMPDIR = scratch;  // os.tmpdir() reads it at every call
process.on('exit', () => fs.rmSync(scratch, { recursive: true, force: true }));

const top = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const site = process.env.SCRVIEW_SITE || path.join(top, 'build-web/site');
const native = process.env.SCRVIEW_NATIVE_BUILD || path.join(top, 'build');
export const scrviewBinary = path.join(native, 'viewer/scrview');
export const scrconvBinary = path.join(native, 'tools/scrconv/scrconv');
export const chromium = process.env.SCRVIEW_CHROMIUM || '/usr/bin/chromium';

// The pictures of the tests: two samples in C:\.
export function makePictures() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'scrview-web-'));
  for (const name of ['COFFEE.SCR', 'TESTCARD.SCR']) {
    fs.copyFileSync(path.join(top, 'samples', name), path.join(dir, name));
  }
  return dir;
}

// The desktop scrview, headless, on `dir` as drive C: and current directory;
// the bytes of the screenshot it writes at its end, or of the snapshot
// "snap:@" in its key script.
export function nativeScreenshot(dir, words) {
  const out = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'scrview-shot-')), 'shot.png');
  const snaps = words.some((w) => w.includes('snap:@'));
  const run = words.map((w) => w.replace('snap:@', `snap:${out}`));
  if (!snaps) run.push('--screenshot', out);
  try {
    execFileSync(scrviewBinary, ['--drive', `C=${dir}`, ...run],
                 { cwd: dir, stdio: ['ignore', 'ignore', 'pipe'] });
  } catch (error) {
    if (!fs.existsSync(out)) throw error;  // a status of 2 with its picture is fine here
  }
  return fs.readFileSync(out);
}

export async function startBrowser() {
  const server = await serve(site, 0);
  const userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'scrview-chromium-'));
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    `--user-data-dir=${userDataDir}`];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: chromium, headless: true, args });
  const url = `http://127.0.0.1:${server.address().port}/`;
  return {
    browser,
    url,
    async close() {
      await browser.close();
      await new Promise((resolve) => server.close(resolve));
      fs.rmSync(userDataDir, { recursive: true, force: true });
    },
  };
}

// A fresh page of the site with its console errors collected, once the
// module can run.
export async function openPage(session) {
  const page = await session.browser.newPage();
  const errors = [];
  page.on('console', (message) => { if (message.type() === 'error') errors.push(message.text()); });
  page.on('pageerror', (error) => errors.push(String(error)));
  page.on('requestfailed', (request) => errors.push(`request failed: ${request.url()}`));
  await page.goto(session.url);
  await page.evaluate(() => window.scrview.ready);
  return { page, errors };
}

export async function loadFiles(page, dir) {
  const input = await page.$('#files');
  await input.uploadFile(...fs.readdirSync(dir).sort().map((name) => path.join(dir, name)));
  await page.waitForFunction((count) => document.querySelectorAll('#list li').length === count,
                             {}, fs.readdirSync(dir).length);
}

// True once the canvas shows exactly the pixels of the PNG (base64), waiting
// up to `ms` for it; the canvas's size must be the picture's.
export async function canvasShows(page, png, ms = 3000) {
  return page.evaluate(async (base64, wait) => {
    const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
    const bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' }),
                                           { colorSpaceConversion: 'none' });
    const surface = new OffscreenCanvas(bitmap.width, bitmap.height);
    surface.getContext('2d').drawImage(bitmap, 0, 0);
    const want = surface.getContext('2d').getImageData(0, 0, bitmap.width, bitmap.height).data;
    const canvas = document.getElementById('screen');
    const until = performance.now() + wait;
    for (;;) {
      if (canvas.width === bitmap.width && canvas.height === bitmap.height) {
        const got = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
        let same = true;
        for (let i = 0; i < got.length && same; ++i) same = got[i] === want[i];
        if (same) return true;
      }
      if (performance.now() > until) return false;
      await new Promise((resolve) => setTimeout(resolve, 20));
    }
  }, png.toString('base64'), ms);
}

// Waits for the run the page started to end; its status.
export async function runEnds(page) {
  await page.waitForFunction(() => window.scrview.status !== null, { timeout: 5000 });
  return page.evaluate(() => window.scrview.status);
}
