// The page's faults that users met, each with the case that showed it: in
// chromium and in firefox-esr, except where a case needs chromium's own
// tools (folder picking, the process's memory).
import { execFileSync, spawnSync } from 'node:child_process';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { browserKinds, openWatchedPage, startKind } from './browsers.mjs';
import { claimedSize } from './claimed_sizes.mjs';
import {
  canvasShows, loadFiles, makePictures, nativeScreenshot, runEnds, scrconvBinary,
} from './support.mjs';

const samples = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../../samples');

// A folder of the test's own with these files: [name, source file or bytes].
function folderOf(entries) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'scrview-case-'));
  for (const [name, source] of entries) {
    const target = path.join(dir, name);
    if (typeof source === 'string') fs.copyFileSync(source, target);
    else fs.writeFileSync(target, source);
  }
  return dir;
}

// scrconv's exit status and messages.
function scrconv(args) {
  const run = spawnSync(scrconvBinary, args, { stdio: ['ignore', 'ignore', 'pipe'] });
  return { status: run.status, stderr: run.stderr.toString() };
}

// The resident memory of chromium's renderers (the tab's), after the page's
// garbage is collected.
async function tabMemory(session, page) {
  const cdp = await page.createCDPSession();
  for (let i = 0; i < 3; ++i) {
    await cdp.send('HeapProfiler.collectGarbage');
    await new Promise((resolve) => setTimeout(resolve, 200));
  }
  await cdp.detach();
  const browserCdp = await session.browser.target().createCDPSession();
  const { processInfo } = await browserCdp.send('SystemInfo.getProcessInfo');
  await browserCdp.detach();
  let bytes = 0;
  for (const process of processInfo.filter((p) => p.type === 'renderer')) {
    const status = fs.readFileSync(`/proc/${process.id}/status`, 'utf8');
    bytes += Number(/VmRSS:\s+(\d+)/.exec(status)[1]) * 1024;
  }
  return bytes;
}

describe('chromium: dropping files and folders', () => {
  let session;
  before(async () => { session = await startKind('chromium'); });
  after(async () => { await session?.close(); });

  // Drops host files and folders on the list as the desktop's file manager does.
  async function drop(page, paths) {
    const box = await (await page.$('#list')).boundingBox();
    const x = box.x + 5, y = box.y + 5;
    await page.mouse.move(x, y);
    const cdp = await page.createCDPSession();
    const data = { items: [], files: paths, dragOperationsMask: 1 };
    for (const type of ['dragEnter', 'dragOver', 'drop']) {
      await cdp.send('Input.dispatchDragEvent', { type, x, y, data });
    }
    await cdp.detach();
  }

  // [what is dropped after TESTCARD.SCR was picked, the list after it]
  const rows = [
    ['files', ['SHADES.SCR'], ['SHADES.SCR', 'TESTCARD.SCR']],
    ['a folder', ['pics'], ['COFFEE.SCR']],
    ['a folder and a file', ['pics', 'SHADES.SCR'], ['SHADES.SCR', 'pics/COFFEE.SCR']],
  ];
  for (const [what, dropped, listed] of rows) {
    test(`files are added to drive C:, a folder replaces it: ${what}`, async () => {
      const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'scrview-drop-'));
      fs.mkdirSync(path.join(dir, 'pics'));
      fs.copyFileSync(path.join(samples, 'COFFEE.SCR'), path.join(dir, 'pics', 'COFFEE.SCR'));
      fs.copyFileSync(path.join(samples, 'SHADES.SCR'), path.join(dir, 'SHADES.SCR'));
      const picked = folderOf([['TESTCARD.SCR', path.join(samples, 'TESTCARD.SCR')]]);
      const { page, errors } = await openWatchedPage(session);
      await loadFiles(page, picked);
      await drop(page, dropped.map((name) => path.join(dir, name)));
      await page.waitForFunction((n) => document.getElementById('status').textContent
        .startsWith(`${n} file`), {}, listed.length);
      assert.deepEqual(await page.$$eval('#list li', (items) => items.map((i) => i.dataset.name)),
                       listed, what);
      assert.match(await page.$eval('#drive-rule', (e) => e.textContent),
                   /Files are added to drive C:; a folder\s+replaces it/);
      assert.deepEqual(errors, []);
      fs.rmSync(dir, { recursive: true, force: true });
      fs.rmSync(picked, { recursive: true, force: true });
      await page.close();
    });
  }
});

describe('chromium: the memory of Make SCR', () => {
  let session;
  before(async () => { session = await startKind('chromium'); });
  after(async () => { await session?.close(); });

  test('the tab\'s memory comes back to within 50 MB after a large picture and refused ones',
       async () => {
    const dir = folderOf([['huge.png', claimedSize.png(14000, 14000)],
      ['wide.jpg', claimedSize.jpg(40000, 3000)]]);
    const large = path.join(dir, 'large.jpg');
    execFileSync('convert', ['-size', '8000x6000', 'gradient:navy-orange', '-attenuate', '0.4',
      '+noise', 'Gaussian', '-quality', '90', large]);
    const { page, errors } = await openWatchedPage(session);
    const start = await tabMemory(session, page);
    for (const name of ['large.jpg', 'huge.png', 'wide.jpg', 'large.jpg']) {
      await page.$eval('#status', (e) => { e.textContent = ''; });
      await (await page.$('#photo')).uploadFile(path.join(dir, name));
      await page.waitForFunction(() => document.getElementById('status').textContent !== '',
                                 { timeout: 60000 });
      const said = await page.$eval('#status', (e) => e.textContent);
      if (name === 'large.jpg') assert.match(said, /made from large\.jpg/);
      const grown = (await tabMemory(session, page)) - start;
      assert.ok(grown < 50 * 2 ** 20, `after ${name}: ${(grown / 2 ** 20).toFixed(0)} MB more`);
    }
    assert.deepEqual(errors, []);
    fs.rmSync(dir, { recursive: true, force: true });
    await page.close();
  });
});

// A JPEG file with an EXIF block that says: shown turned by `orientation`.
function withOrientation(jpeg, orientation) {
  const tiff = Buffer.from([0x49, 0x49, 0x2A, 0, 8, 0, 0, 0, 1, 0,
    0x12, 0x01, 3, 0, 1, 0, 0, 0, orientation, 0, 0, 0, 0, 0, 0, 0]);
  const body = Buffer.concat([Buffer.from('Exif\0\0', 'latin1'), tiff]);
  const app1 = Buffer.concat([Buffer.from([0xFF, 0xE1, (body.length + 2) >> 8,
    (body.length + 2) & 0xFF]), body]);
  return Buffer.concat([jpeg.subarray(0, 2), app1, jpeg.subarray(2)]);
}

// Images whose SCR pictures the page must make byte for byte as scrconv
// does: [name, ImageMagick's words for it, what is done to its bytes].
const exactImages = [
  ['large.jpg', ['-size', '1920x1080', 'plasma:fractal', '-blur', '0x1', '-quality', '90']],
  ['turned.jpg', ['-size', '800x600', 'gradient:navy-orange', '-quality', '90'],
    (bytes) => withOrientation(bytes, 6)],
  ['translucent.png', ['-size', '640x480', 'gradient:red-blue', '-alpha', 'set', '-channel', 'A',
    '-evaluate', 'set', '50%', '+channel']],
  ['translucent.webp', ['-size', '640x480', 'gradient:red-blue', '-alpha', 'set', '-channel', 'A',
    '-evaluate', 'set', '30%', '+channel', '-define', 'webp:lossless=true']],
  ['lossy.webp', ['-size', '800x600', 'plasma:fractal', '-blur', '0x1', '-quality', '80']],
  ['progressive.jpg', ['-size', '1600x1200', 'plasma:fractal', '-interlace', 'JPEG']],
  ['lzw.tif', ['-size', '700x500', 'plasma:fractal', '-compress', 'LZW']],
  ['deflate.tif', ['-size', '700x500', 'gradient:navy-orange', '-compress', 'Zip']],
  ['jpeg.tif', ['-size', '700x500', 'plasma:fractal', '-compress', 'JPEG']],
  ['photo.tga', ['-size', '700x500', 'plasma:fractal']],
  ['photo.gif', ['-size', '700x500', 'plasma:fractal']],
  ['photo.bmp', ['-size', '700x500', 'plasma:fractal']],
];

// Damaged images that scrconv refuses, made of a picture's PNG: [name, what
// is done to its bytes]. The page must say what scrconv says of each.
const damagedImages = [
  ['cut.png', (bytes) => bytes.subarray(0, 60)],  // within its first chunks
  ['crc.png', (bytes) => flipped(bytes, 200)],
  ['cut.jpg', (bytes) => bytes.subarray(0, bytes.length >> 1)],
  ['cut.gif', (bytes) => bytes.subarray(0, bytes.length >> 1)],
  ['cut.webp', (bytes) => bytes.subarray(0, bytes.length >> 1)],
  ['cut.tif', (bytes) => bytes.subarray(0, bytes.length >> 1)],
  ['cut.bmp', (bytes) => bytes.subarray(0, bytes.length >> 1)],
];

// The bytes with the one at `at` inverted.
function flipped(bytes, at) {
  const copy = Buffer.from(bytes);
  copy[at] ^= 0xFF;
  return copy;
}

for (const kind of browserKinds) {
  describe(`${kind}: faults met by users`, () => {
    let session;
    before(async () => { session = await startKind(kind); });
    after(async () => { await session?.close(); });

    test('two runs started in one tick: the first never draws, the second ends with its key',
         async () => {
      const pictures = makePictures();
      const { page, errors } = await openWatchedPage(session);
      await loadFiles(page, pictures);
      await page.focus('#screen');
      await page.evaluate(() => {
        window.firstRun = window.scrview.run(['/ns']);
        window.secondRun = window.scrview.run(['COFFEE.SCR']);
      });
      const coffee = nativeScreenshot(pictures, ['--headless', '--keys', 'Esc', 'COFFEE.SCR']);
      assert.ok(await canvasShows(page, coffee), 'the second run shows its picture');
      assert.ok(await canvasShows(page, coffee, 0), 'and nothing has drawn over it');
      await page.keyboard.press('Escape');
      assert.equal(await page.evaluate(() => window.secondRun), 0);
      assert.equal(await page.evaluate(() => window.firstRun), null, 'the first never began');
      // Nothing runs any more: no frame, no title.
      const frames = await page.evaluate(() => window.scrview.frames);
      await new Promise((resolve) => setTimeout(resolve, 600));
      assert.equal(await page.evaluate(() => window.scrview.frames), frames);
      assert.equal(await page.title(), 'scrview');
      assert.ok(await canvasShows(page, coffee, 0), 'the screen as the run left it');
      assert.deepEqual(errors, []);
      fs.rmSync(pictures, { recursive: true, force: true });
      await page.close();
    });

    test('a run started while one runs ends that one first', async () => {
      const pictures = makePictures();
      const { page, errors } = await openWatchedPage(session);
      await loadFiles(page, pictures);
      const statuses = await page.evaluate(async () => {
        const chooser = window.scrview.run(['/ns']);
        await new Promise((resolve) => setTimeout(resolve, 300));
        const picture = window.scrview.run(['--headless', '--keys', 'Esc', 'TESTCARD.SCR']);
        return [await chooser, await picture];
      });
      assert.deepEqual(statuses, [0, 0]);
      assert.deepEqual(errors, []);
      fs.rmSync(pictures, { recursive: true, force: true });
      await page.close();
    });

    test('a failed view says the program\'s reason and leaves the desktop\'s last frame',
         async () => {
      const pictures = makePictures();
      // A photograph named as an SCR picture, viewed after a picture with white in it.
      const photo = path.join(pictures, 'PHOTO.SCR');
      execFileSync(scrconvBinary, ['--aspect', path.join(pictures, 'TESTCARD.SCR'),
        path.join(pictures, 'photo.png')]);
      execFileSync('convert', [path.join(pictures, 'photo.png'), '-quality', '90', `jpg:${photo}`]);
      fs.rmSync(path.join(pictures, 'photo.png'));
      const { page, errors } = await openWatchedPage(session);
      await loadFiles(page, pictures);
      await page.click('#list li[data-name="TESTCARD.SCR"]');
      await page.click('#view');
      const testcard = nativeScreenshot(pictures, ['--headless', '--keys', 'Esc', 'TESTCARD.SCR']);
      assert.ok(await canvasShows(page, testcard));
      await page.keyboard.press('Escape');
      await runEnds(page);
      await page.click('#list li[data-name="PHOTO.SCR"]');
      await page.click('#view');
      assert.equal(await runEnds(page), 1);
      await page.waitForFunction(() => /status 1/.test(document.getElementById('status').textContent));
      assert.match(await page.$eval('#status', (e) => e.textContent), /scrview: Illegal function call/);
      const last = nativeScreenshot(pictures, ['--headless', 'PHOTO.SCR']);
      assert.ok(await canvasShows(page, last), 'the canvas shows the desktop\'s last frame');
      errors.splice(0, errors.length, ...errors.filter((e) => !/Illegal function call/.test(e)));
      assert.deepEqual(errors, []);
      fs.rmSync(pictures, { recursive: true, force: true });
      await page.close();
    });

    // The program's host reports the file on the screen (Module.onScreenFile).
    test('Save PNG saves the picture on the screen by its host name, opened in the chooser ' +
         'by its DOS alias', async (t) => {
      const dir = folderOf([['JOY.SCR', path.join(samples, 'TESTCARD.SCR')],
        ['žluťoučký kůň.scr', path.join(samples, 'COFFEE.SCR')]]);
      const { page, errors, downloads } = await openWatchedPage(session);
      await loadFiles(page, dir);
      assert.equal(await page.$eval('#list [aria-selected="true"]', (e) => e.dataset.name), 'JOY.SCR');
      await page.click('#choose');
      assert.ok(await canvasShows(page, nativeScreenshot(dir, ['--headless', '--keys', 'Esc', '/ns'])));
      await page.keyboard.press('End');
      await page.keyboard.press('Enter');
      const shown = nativeScreenshot(dir, ['--headless', '--keys', 'End Enter snap:@ Esc Esc', '/ns']);
      assert.ok(await canvasShows(page, shown), 'the picture opened from the chooser');
      assert.ok(await page.evaluate(() => window.scrview.screenFileReports) > 0,
        'the host reports the file on the screen');
      assert.equal(await page.evaluate(() => window.scrview.shown), 'žluťoučký kůň.scr');
      assert.match(await page.$eval('#facts', (e) => e.textContent),
                   /^žluťoučký kůň\.scr · DOS name C:\\ŽLUŤOU~1\.SCR · palette/);
      await page.click('#png');
      const saved = await downloads.file('žluťoučký kůň.png');
      assert.ok(saved, 'saved as žluťoučký kůň.png');
      const native = path.join(downloads.dir, 'native.png');
      execFileSync(scrconvBinary, [path.join(samples, 'COFFEE.SCR'), native]);
      assert.ok(saved.equals(fs.readFileSync(native)), 'scrconv\'s PNG of the picture on the screen');
      assert.match(await page.$eval('#status', (e) => e.textContent), /žluťoučký kůň\.png saved/);
      // Esc brings the chooser back over the picture, which stays on the
      // screen behind it; the next Esc ends the run, and nothing is shown.
      await page.focus('#screen');
      await page.keyboard.press('Escape');
      await page.keyboard.press('Escape');
      assert.equal(await runEnds(page), 0);
      assert.equal(await page.evaluate(() => window.scrview.shown), null);
      assert.deepEqual(errors, []);
      downloads.remove();
      fs.rmSync(dir, { recursive: true, force: true });
      await page.close();
    });

    // {file, bytes}: scrconv's message for each is what the page must say.
    const refused = [
      ['tall.png', claimedSize.png(1, 32769)],
      ['wide.png', claimedSize.png(40000, 3000)],
      ['hundred.png', claimedSize.png(10001, 10000)],
      ['huge.png', claimedSize.png(14000, 14000)],
      ['wide.jpg', claimedSize.jpg(40000, 3000)],
      ['wide.gif', claimedSize.gif(40000, 3000)],
      ['wide.bmp', claimedSize.bmp(40000, 3000)],
      ['wide.webp', claimedSize.webp(40000, 3000)],
      ['wide.tif', claimedSize.tif(40000, 3000)],
      ['empty.png', Buffer.alloc(0)],
      ['notes.txt', Buffer.from('not a picture\n')],
    ];
    test('Make SCR refuses what scrconv refuses, before decoding, in scrconv\'s words', async () => {
      const dir = folderOf(refused);
      const { page, errors } = await openWatchedPage(session);
      for (const [name] of refused) {
        const { stderr } = scrconv([path.join(dir, name), path.join(dir, 'out.SCR')]);
        const reason = stderr.trim().replace(`scrconv: ${path.join(dir, name)}: `, '');
        await page.$eval('#status', (e) => { e.textContent = ''; });
        await (await page.$('#photo')).uploadFile(path.join(dir, name));
        await page.waitForFunction(() => document.getElementById('status').textContent !== '');
        assert.equal(await page.$eval('#status', (e) => e.textContent), `${name}: ${reason}`, name);
      }
      assert.deepEqual(await page.$$eval('#list li', (items) => items.length), 0);
      assert.deepEqual(errors, []);
      fs.rmSync(dir, { recursive: true, force: true });
      await page.close();
    });

    // A browser decodes by its own rules (JPEG at full size, EXIF, alpha):
    // the page decodes with scrconv's decoders, TIFF and TGA too.
    test('Make SCR gives scrconv\'s bytes for a large JPEG, EXIF 6, translucent PNG and WebP, ' +
         'and in every format', async () => {
      const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'scrview-exact-'));
      const { page, errors } = await openWatchedPage(session);
      const differing = [];
      try {
        for (const [name, words, change] of exactImages) {
          const file = path.join(dir, name);
          execFileSync('convert', [...words, file]);
          if (change) fs.writeFileSync(file, change(fs.readFileSync(file)));
          const scr = path.join(dir, 'native.SCR');
          execFileSync(scrconvBinary, [file, scr]);
          const got = await page.evaluate(async (base64, n) => {
            const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
            return Array.from(await window.scrview.makeScr(new File([bytes], n)));
          }, fs.readFileSync(file).toString('base64'), name);
          const want = fs.readFileSync(scr);
          const count = want.reduce((n, b, i) => n + (got[i] !== b), 0);
          if (count > 0) differing.push(`${name}: ${count} bytes differ`);
        }
        assert.deepEqual(differing, []);
        assert.deepEqual(errors, []);
      } finally {
        fs.rmSync(dir, { recursive: true, force: true });
        await page.close();
      }
    });

    // [file, its bytes]: Save PNG says what scrconv says of it.
    const coffee = fs.readFileSync(path.join(samples, 'COFFEE.SCR'));
    const shortFiles = [
      ['SHORT.SCR', coffee.subarray(0, 5000)],
      ['TINY.SCR', coffee.subarray(0, 3)],
      ['JPEG.SCR', Buffer.from([0xFF, 0xD8, 0xFF, 0xE0, ...coffee.subarray(4, 200)])],
    ];
    test('Save PNG of a short or foreign file says what scrconv says', async () => {
      for (const [name, bytes] of shortFiles) {
        const dir = folderOf([[name, bytes]]);
        const { status, stderr } = scrconv([path.join(dir, name), path.join(dir, 'out.png')]);
        const said = stderr.trim().replace(`scrconv: ${path.join(dir, name)}: `, '');
        const { page, errors } = await openWatchedPage(session);
        await loadFiles(page, dir);
        await page.$eval('#status', (e) => { e.textContent = ''; });
        await page.click('#png');
        await page.waitForFunction(() => document.getElementById('status').textContent !== '');
        // A file that another format claims: scrconv names its reason in
        // its refusal of the output's name, the page says it of the file.
        const foreign = /is no SCR picture: ([^)]*)\)/.exec(said);
        const want = status === 0 ? `${name.replace('.SCR', '.png')} saved; ${name}: ${said}`
          : foreign ? `${name}: the file, named .scr, is no SCR picture: ${foreign[1]}`
            : `${name}: ${said}`;
        assert.equal(await page.$eval('#status', (e) => e.textContent), want, name);
        assert.deepEqual(errors, []);
        fs.rmSync(dir, { recursive: true, force: true });
        await page.close();
      }
    });

    test('Make SCR keeps a loaded picture of the same name and makes a DOS name of any name',
         async () => {
      const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'scrview-names-'));
      const png = path.join(dir, 'emerald.png');
      execFileSync(scrconvBinary, ['--aspect', path.join(samples, 'COFFEE.SCR'), png]);
      execFileSync('convert', [png, path.join(dir, 'emerald.webp')]);
      fs.copyFileSync(png, path.join(dir, 'back\\photo.png'));
      const { page, errors, downloads } = await openWatchedPage(session);
      for (const name of ['emerald.png', 'emerald.webp', 'back\\photo.png']) {
        await (await page.$('#photo')).uploadFile(path.join(dir, name));
        await page.waitForFunction((n) => document.getElementById('status').textContent
          .endsWith(`made from ${n}`), {}, name);
      }
      assert.deepEqual(await page.$$eval('#list li', (items) => items.map((i) => i.dataset.name)),
                       ['BACK_PHO.SCR', 'EMERALD.SCR', 'EMERALD2.SCR']);
      for (const name of ['EMERALD.SCR', 'EMERALD2.SCR', 'BACK_PHO.SCR']) {
        assert.equal((await downloads.file(name))?.length, 112016, name);
      }
      assert.deepEqual(errors, []);
      downloads.remove();
      fs.rmSync(dir, { recursive: true, force: true });
      await page.close();
    });

    // The page said once that scrconv alone reads these; its decoders are
    // scrconv's now.
    test('Make SCR… makes TIFF and TGA images into scrconv\'s pictures', async () => {
      const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'scrview-formats-'));
      const png = path.join(dir, 'whole.png');
      execFileSync(scrconvBinary, ['--aspect', path.join(samples, 'COFFEE.SCR'), png]);
      const { page, errors, downloads } = await openWatchedPage(session);
      for (const [name, scr] of [['scan.tif', 'SCAN.SCR'], ['frame.tga', 'FRAME.SCR']]) {
        const file = path.join(dir, name);
        execFileSync('convert', [png, file]);
        await (await page.$('#photo')).uploadFile(file);
        await page.waitForFunction((said) => document.getElementById('status').textContent === said,
                                   {}, `${scr} made from ${name}`);
        const native = path.join(dir, 'native.SCR');
        execFileSync(scrconvBinary, [file, native]);
        assert.ok((await downloads.file(scr))?.equals(fs.readFileSync(native)),
                  `${scr}: scrconv's bytes`);
      }
      assert.deepEqual(await page.$$eval('#list li', (items) => items.map((i) => i.dataset.name)),
                       ['FRAME.SCR', 'SCAN.SCR']);
      assert.deepEqual(errors, []);
      downloads.remove();
      fs.rmSync(dir, { recursive: true, force: true });
      await page.close();
    });

    // Firefox made a picture of what it could decode: scrconv's decoders in
    // the page refuse these files in every browser.
    test('a damaged image is refused in scrconv\'s words, not the browser\'s', async () => {
      const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'scrview-damaged-'));
      const png = path.join(dir, 'whole.png');
      execFileSync(scrconvBinary, ['--aspect', path.join(samples, 'COFFEE.SCR'), png]);
      const { page, errors } = await openWatchedPage(session);
      try {
        for (const [name, damage] of damagedImages) {
          const file = path.join(dir, name);
          execFileSync('convert', [png, file]);
          fs.writeFileSync(file, damage(fs.readFileSync(file)));
          const { status, stderr } = scrconv([file, path.join(dir, 'out.SCR')]);
          assert.equal(status, 1, `scrconv refuses ${name}`);
          const reason = stderr.trim().replace(`scrconv: ${file}: `, '');
          await page.$eval('#status', (e) => { e.textContent = ''; });
          await (await page.$('#photo')).uploadFile(file);
          await page.waitForFunction(() => document.getElementById('status').textContent !== '');
          assert.equal(await page.$eval('#status', (e) => e.textContent), `${name}: ${reason}`, name);
        }
        assert.deepEqual(await page.$$eval('#list li', (items) => items.length), 0);
        assert.deepEqual(errors, []);
      } finally {
        fs.rmSync(dir, { recursive: true, force: true });
        await page.close();
      }
    });

    test('the row of Full screen and Mute starts where the screen starts', async () => {
      const { page, errors } = await openWatchedPage(session);
      for (const [width, height] of [[1280, 800], [1920, 1080], [1024, 700]]) {
        await page.setViewport({ width, height });
        const [screen, row] = await page.evaluate(() => [
          document.getElementById('screen').getBoundingClientRect().left,
          document.getElementById('fullscreen').parentElement.firstElementChild
            .getBoundingClientRect().left]);
        assert.ok(Math.abs(screen - row) <= 1, `${width} x ${height}: screen at ${screen}, row at ${row}`);
      }
      assert.deepEqual(errors, []);
      await page.close();
    });

    test('the ZIP of Save all PNG is read back by Debian\'s unzip: UTF-8 names, Unix origin, ' +
         'today\'s date', async () => {
      const dir = folderOf([['obrázek.scr', path.join(samples, 'COFFEE.SCR')],
        ['TESTCARD.SCR', path.join(samples, 'TESTCARD.SCR')]]);
      const { page, errors, downloads } = await openWatchedPage(session);
      await loadFiles(page, dir);
      const before = Date.now();
      await page.click('#png-all');
      const zip = await downloads.file('scrview-png.zip');
      assert.ok(zip, 'the ZIP archive is saved');
      const archive = path.join(downloads.dir, 'scrview-png.zip');
      const out = path.join(downloads.dir, 'unpacked');
      const env = { ...process.env, LC_ALL: 'C.UTF-8' };
      execFileSync('unzip', ['-q', archive, '-d', out], { env });
      assert.deepEqual(fs.readdirSync(out).sort(), ['TESTCARD.png', 'obrázek.png']);
      for (const [name, source] of [['obrázek.png', 'COFFEE.SCR'], ['TESTCARD.png', 'TESTCARD.SCR']]) {
        const native = path.join(downloads.dir, `native-${source}.png`);
        execFileSync(scrconvBinary, [path.join(samples, source), native]);
        assert.ok(fs.readFileSync(path.join(out, name)).equals(fs.readFileSync(native)),
                  `${name}: scrconv's bytes`);
        // Dated now, to the two seconds of a DOS time (unzip sets what the archive says).
        const mtime = fs.statSync(path.join(out, name)).mtimeMs;
        assert.ok(mtime >= before - 4000 && mtime <= Date.now() + 2000,
                  `${name} is dated ${new Date(mtime).toISOString()}`);
      }
      // zipinfo: made on Unix, a file of mode -rw-r--r--.
      const listing = execFileSync('zipinfo', [archive], { env }).toString();
      for (const line of listing.split('\n').filter((l) => /\.png$/.test(l))) {
        assert.match(line, /^-rw-r--r-- .* unx /, line);
      }
      assert.deepEqual(errors, []);
      downloads.remove();
      fs.rmSync(dir, { recursive: true, force: true });
      await page.close();
    });
  });
}
