// The page's faults that users met, each with the case that showed it: in
// chromium and in firefox-esr, except where a case needs chromium's own
// tools (folder picking, the process's memory).
import { execFileSync } from 'node:child_process';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { browserKinds, openWatchedPage, startKind } from './browsers.mjs';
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

// scrconv's output of `in` as bytes, and its messages.
function scrconv(args) {
  try {
    const stderr = execFileSync(scrconvBinary, args, { stdio: ['ignore', 'ignore', 'pipe'] });
    return { status: 0, stderr: stderr.toString() };
  } catch (error) {
    return { status: error.status, stderr: error.stderr.toString() };
  }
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

    // Until the program's host reports the file on the screen
    // (Module.onScreenFile), the page knows none: this case is skipped then.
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
      if (await page.evaluate(() => window.scrview.screenFileReports) === 0) {
        t.skip('the host does not report the file on the screen yet (Module.onScreenFile)');
        await page.close();
        return;
      }
      assert.equal(await page.evaluate(() => window.scrview.shown), 'žluťoučký kůň.scr');
      await page.click('#png');
      const saved = await downloads.file('žluťoučký kůň.png');
      assert.ok(saved, 'saved as žluťoučký kůň.png');
      const native = path.join(downloads.dir, 'native.png');
      execFileSync(scrconvBinary, [path.join(samples, 'COFFEE.SCR'), native]);
      assert.ok(saved.equals(fs.readFileSync(native)), 'scrconv\'s PNG of the picture on the screen');
      assert.match(await page.$eval('#status', (e) => e.textContent), /žluťoučký kůň\.png saved/);
      await page.focus('#screen');
      await page.keyboard.press('Escape');
      await page.waitForFunction(() => window.scrview.shown === null);
      await page.keyboard.press('Escape');
      assert.equal(await runEnds(page), 0);
      assert.deepEqual(errors, []);
      downloads.remove();
      fs.rmSync(dir, { recursive: true, force: true });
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
