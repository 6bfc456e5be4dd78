// Figures of the page in headless chromium on this machine (scripts/web.sh
// builds it first): the first load's download and that of Make SCR's
// decoders, the start, the first frame, the idle chooser's and picture's
// processor time, Make SCR of a 12-megapixel JPEG against scrconv, the
// thumbnails of 100 pictures, and a headless key script against the
// desktop.
//   node --no-experimental-fetch bench/web_figures.mjs
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import {
  canvasShows, loadFiles, makePictures, nativeScreenshot, openPage, scrconvBinary, scrviewBinary,
  site, startBrowser,
} from '../web/tests/support.mjs';

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const gz = (file) => zlib.gzipSync(fs.readFileSync(path.join(site, file)), { level: 9 }).length;

const wasm = gz('scrview.wasm');
const js = gz('scrview.js');
const page = gz('page.js') + gz('index.html') + gz('page.css');
const br = (file) => fs.statSync(path.join(site, `${file}.br`)).size;
console.log(`download, gzipped: scrview.wasm ${(wasm / 1024).toFixed(1)} KiB + scrview.js ` +
            `${(js / 1024).toFixed(1)} KiB = ${((wasm + js) / 1024).toFixed(1)} KiB ` +
            `(${wasm + js} bytes; the page's own files ${(page / 1024).toFixed(1)} KiB more); ` +
            `as the site's brotli copies ${((br('scrview.wasm') + br('scrview.js')) / 1024).toFixed(1)} KiB`);
const decodersWasm = gz('scrview-decoders.wasm');
const decodersJs = gz('scrview-decoders.js');
console.log(`Make SCR's decoders, fetched when it is first used, gzipped: scrview-decoders.wasm ` +
            `${(decodersWasm / 1024).toFixed(1)} KiB + scrview-decoders.js ` +
            `${(decodersJs / 1024).toFixed(1)} KiB = ${((decodersWasm + decodersJs) / 1024).toFixed(1)} KiB ` +
            `(${decodersWasm + decodersJs} bytes); as brotli ` +
            `${((br('scrview-decoders.wasm') + br('scrview-decoders.js')) / 1024).toFixed(1)} KiB`);

// The processor time of the renderer per wall time, over `seconds`.
async function idleShare(p, seconds) {
  const before = await p.metrics();
  await new Promise((resolve) => setTimeout(resolve, seconds * 1000));
  const after = await p.metrics();
  const busy = after.TaskDuration - before.TaskDuration;
  const wall = after.Timestamp - before.Timestamp;
  return `${(100 * busy / wall).toFixed(2)} % of a core (task time ${(busy * 1000).toFixed(0)} ms ` +
         `in ${wall.toFixed(1)} s; script ${((after.ScriptDuration - before.ScriptDuration) * 1000).toFixed(0)} ms)`;
}

const pictures = makePictures();
const session = await startBrowser();
try {
  // From the start of the navigation to scrview.ready.
  const ready = [];
  for (let i = 0; i < 7; ++i) {
    const { page: p } = await openPage(session);
    ready.push(await p.evaluate(() => window.scrview.readyAt));
    await p.close();
  }
  console.log(`load -> ready: median ${median(ready).toFixed(0)} ms ` +
              `(of ${ready.map((t) => t.toFixed(0)).join(' ')})`);

  // From the click on View to the frame that shows the whole picture.
  const want = nativeScreenshot(pictures, ['--headless', '--keys', 'Esc', 'TESTCARD.SCR']);
  const firstFrame = [];
  for (let i = 0; i < 7; ++i) {
    const { page: p } = await openPage(session);
    await loadFiles(p, pictures);
    await p.click('#list li[data-name="TESTCARD.SCR"]');
    await p.evaluate(() => {
      window.viewClickedAt = performance.now();
      document.getElementById('view').click();
    });
    if (!(await canvasShows(p, want))) throw new Error('the picture never showed');
    firstFrame.push(await p.evaluate(() => window.scrview.lastFrameAt - window.viewClickedAt));
    await p.close();
  }
  console.log(`View -> first frame of the picture: median ${median(firstFrame).toFixed(0)} ms ` +
              `(of ${firstFrame.map((t) => t.toFixed(0)).join(' ')})`);

  // The chooser, and a picture, waiting for a key: the renderer's task time
  // per wall time.
  for (const [what, button] of [['chooser', '#choose'], ['picture', '#view']]) {
    const { page: p } = await openPage(session);
    await loadFiles(p, pictures);
    await p.click(button);
    await new Promise((resolve) => setTimeout(resolve, 1500));
    console.log(`idle ${what}: ${await idleShare(p, 10)}`);
    await p.close();
  }

  // Make SCR of a 12-megapixel JPEG, in the page and by scrconv.
  {
    const work = fs.mkdtempSync(path.join(os.tmpdir(), 'scrview-bench-'));
    const photo = path.join(work, 'photo.jpg');
    execFileSync('convert', ['-size', '4000x3000', 'plasma:fractal', '-blur', '0x2', '-quality', '90', photo]);
    const nativeMs = [];
    for (let i = 0; i < 3; ++i) {
      const start = process.hrtime.bigint();
      execFileSync(scrconvBinary, [photo, path.join(work, 'photo.SCR')]);
      nativeMs.push(Number(process.hrtime.bigint() - start) / 1e6);
    }
    const { page: p } = await openPage(session);
    const pageMs = [];
    for (let i = 0; i < 4; ++i) {
      await p.$eval('#status', (e) => { e.textContent = ''; });
      const start = Date.now();
      await (await p.$('#photo')).uploadFile(photo);
      await p.waitForFunction(() => /made from/.test(document.getElementById('status').textContent),
                              { timeout: 60000 });
      pageMs.push(Date.now() - start);
    }
    await p.close();
    // The first one fetches and compiles the decoders too; each one starts
    // a worker of its own, as each scrconv a process.
    const first = pageMs.shift();
    const n = median(nativeMs), w = median(pageMs);
    console.log(`Make SCR of a 12 MP JPEG: page ${w.toFixed(0)} ms, scrconv ${n.toFixed(0)} ms ` +
                `(a worker and a process each), ${(w / n).toFixed(2)} times; the first in the ` +
                `page, with the decoders' fetch and compilation, ${first} ms`);
    fs.rmSync(work, { recursive: true, force: true });
  }

  // The thumbnails of 100 loaded pictures, from the pick to the last one.
  {
    const hundred = fs.mkdtempSync(path.join(os.tmpdir(), 'scrview-hundred-'));
    const sources = fs.readdirSync(path.join(site, 'samples')).filter((n) => /\.SCR$/.test(n));
    for (let i = 0; i < 100; ++i) {
      fs.copyFileSync(path.join(site, 'samples', sources[i % sources.length]),
                      path.join(hundred, `PIC${String(i).padStart(3, '0')}.SCR`));
    }
    // scrconv's thumbnails of the same pictures, the page's pixels.
    const readyPngs = [];
    for (let i = 0; i < 100; ++i) {
      const out = path.join(hundred, 'thumb.png');
      execFileSync(scrconvBinary, ['--thumbnail', '160', path.join(hundred, `PIC${String(i).padStart(3, '0')}.SCR`), out]);
      readyPngs.push(fs.readFileSync(out).toString('base64'));
      fs.rmSync(out);
    }
    const times = [], decodes = [], listed = [];
    for (let i = 0; i < 3; ++i) {
      const { page: p } = await openPage(session);
      const start = Date.now();
      await loadFiles(p, hundred);
      listed.push(Date.now() - start);
      await p.evaluate(() => window.scrview.thumbnailsDone());
      times.push(Date.now() - start);
      // The same 100 thumbnails as ready PNG files, loaded as the page
      // loads an image: what a PNG of each would cost.
      decodes.push(await p.evaluate(async (pngs) => {
        const blobs = pngs.map((b64) => new Blob([Uint8Array.from(atob(b64), (c) => c.charCodeAt(0))],
                                                 { type: 'image/png' }));
        const begin = performance.now();
        await Promise.all(blobs.map((blob) => {
          const image = new Image();
          image.src = URL.createObjectURL(blob);
          return image.decode();
        }));
        return performance.now() - begin;
      }, readyPngs));
      await p.close();
    }
    console.log(`thumbnails of 100 pictures: median ${median(times).toFixed(0)} ms ` +
                `(of ${times.join(' ')}; the files' reading and listing included, median ` +
                `${median(listed).toFixed(0)} ms); the same as ready PNG ` +
                `files, loaded: median ${median(decodes).toFixed(0)} ms`);
    fs.rmSync(hundred, { recursive: true, force: true });
  }

  // A headless key script: a minute of the slide show, then the chooser.
  const words = ['--headless', '--keys', "wait:60 Enter Down Down 'te' Up Esc"];
  const nativeMs = [];
  for (let i = 0; i < 5; ++i) {
    const start = process.hrtime.bigint();
    try {
      execFileSync(scrviewBinary, ['--drive', `C=${pictures}`, ...words],
                   { cwd: pictures, stdio: 'ignore' });
    } catch { /* its status is not the point */ }
    nativeMs.push(Number(process.hrtime.bigint() - start) / 1e6);
  }
  const { page: p } = await openPage(session);
  await loadFiles(p, pictures);
  const pageMs = [];
  for (let i = 0; i < 5; ++i) {
    pageMs.push(await p.evaluate(async (w) => {
      const start = performance.now();
      await window.scrview.run(w);
      return performance.now() - start;
    }, words));
  }
  await p.close();
  const n = median(nativeMs), w = median(pageMs);
  console.log(`headless key script "${words[2]}": page ${w.toFixed(0)} ms, desktop ` +
              `${n.toFixed(0)} ms (a process each), ${(w / n).toFixed(2)} times`);
} finally {
  await session.close();
  fs.rmSync(pictures, { recursive: true, force: true });
}
