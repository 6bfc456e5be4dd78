// The page against the desktop binaries: the same screens, the same PNG and
// SCR bytes, the keys, the title and the exit status.
import { execFileSync } from 'node:child_process';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { browserKinds, openWatchedPage, startKind } from './browsers.mjs';
import {
  canvasShows, loadFiles, makePictures, nativeScreenshot, openPage, runEnds, scrconvBinary,
} from './support.mjs';

for (const kind of browserKinds) {
  describe(kind, () => {
    let session;
    let pictures;

    before(async () => {
      pictures = makePictures();
      session = await startKind(kind);
    });
    after(async () => {
      await session?.close();
      fs.rmSync(pictures, { recursive: true, force: true });
    });

    describe('the page', () => {
      test('loads without errors, needs no other site and says that nothing leaves', async () => {
        const { page, errors } = await openPage(session);
        const requested = [];
        page.on('request', (request) => requested.push(request.url()));
        await page.reload();
        await page.evaluate(() => window.scrview.ready);
        assert.equal(await page.title(), 'scrview');
        assert.match(await page.$eval('#privacy', (e) => e.textContent), /sends nothing/);
        const origin = new URL(session.url).origin;
        assert.deepEqual(requested.filter((url) => !url.startsWith(origin)), []);
        for (const id of ['files', 'folder', 'view', 'slides', 'choose', 'png', 'png-all',
          'make-scr', 'fullscreen', 'mute', 'list', 'screen']) {
          assert.ok(await page.$(`#${id}`), `#${id} is on the page`);
        }
        assert.deepEqual(errors, []);
        await page.close();
      });

      test('lists the picked files by their names under C:', async () => {
        const { page, errors } = await openPage(session);
        await loadFiles(page, pictures);
        assert.deepEqual(await page.$$eval('#list li', (items) => items.map((i) => i.dataset.name)),
                         ['COFFEE.SCR', 'TESTCARD.SCR']);
        assert.deepEqual(errors, []);
        await page.close();
      });
    });

    describe('the screen', () => {
      test('View shows the picture as the desktop does, titled, and a key ends it with 0', async () => {
        const { page, errors } = await openPage(session);
        await loadFiles(page, pictures);
        await page.click('#list li[data-name="TESTCARD.SCR"]');
        await page.click('#view');
        const want = nativeScreenshot(pictures, ['--headless', '--keys', 'Esc', 'TESTCARD.SCR']);
        assert.ok(await canvasShows(page, want), 'the canvas shows TESTCARD.SCR');
        assert.equal(await page.title(), 'scrview \u2013 TESTCARD.SCR');
        await page.keyboard.press('Escape');
        assert.equal(await runEnds(page), 0);
        assert.equal(await page.title(), 'scrview');
        assert.deepEqual(errors, []);
        await page.close();
      });

      test('the slide show starts with the first picture of C:\\', async () => {
        const { page, errors } = await openPage(session);
        await loadFiles(page, pictures);
        await page.click('#slides');
        const want = nativeScreenshot(pictures, ['--headless', '--keys', 'wait:0.2 snap:@ Esc']);
        assert.ok(await canvasShows(page, want), 'the canvas shows the first slide');
        await page.keyboard.press('Escape');
        assert.equal(await runEnds(page), 0);
        assert.deepEqual(errors, []);
        await page.close();
      });

      test('the chooser takes keys from the screen, which keeps them to itself', async () => {
        const { page, errors } = await openPage(session);
        await loadFiles(page, pictures);
        await page.evaluate(() => {
          window.keysOutside = [];
          document.addEventListener('keydown', (e) => window.keysOutside.push(e.key));
        });
        await page.click('#choose');
        const chooser = nativeScreenshot(pictures, ['--headless', '--keys', 'Esc', '/ns']);
        assert.ok(await canvasShows(page, chooser), 'the chooser is open');
        for (const key of ['ArrowDown', 'ArrowDown', 'ArrowUp', 't']) await page.keyboard.press(key);
        const moved = nativeScreenshot(pictures, ['--headless', '--keys', "Down Down Up 't' snap:@ Esc",
                                                     '/ns']);
        assert.ok(await canvasShows(page, moved), 'the chooser after Down Down Up t');
        assert.deepEqual(await page.evaluate(() => window.keysOutside), []);
        // A key that the program has no use for is the page's.
        await page.keyboard.down('Control');
        await page.keyboard.press('KeyF');
        await page.keyboard.up('Control');
        assert.deepEqual(await page.evaluate(() => window.keysOutside), ['Control', 'f']);
        await page.keyboard.press('Escape');
        assert.equal(await runEnds(page), 0);
        assert.deepEqual(errors, []);
        await page.close();
      });
    });

    describe('keys typed on the screen', () => {
      // Keys pressed in the page, and the same as a desktop key script.
      const rows = [
        ['the drive list', ['ArrowLeft'], 'Left'],
        ['a picture opened from the chooser', ['ArrowDown', 'Enter'], 'Down Enter'],
        ['a search and the next match', ['c', 'F3'], "'c' F3"],
        ['the chooser back after a picture', ['End', 'Enter', ' '], 'End Enter Space'],
      ];
      for (const [what, keys, script] of rows) {
        test(`give the desktop's screen: ${what}`, async () => {
          const { page, errors } = await openPage(session);
          await loadFiles(page, pictures);
          await page.click('#choose');
          assert.ok(await canvasShows(page, nativeScreenshot(pictures, ['--headless', '--keys', 'Esc', '/ns'])));
          for (const key of keys) {
            await page.keyboard.press(key);
            await new Promise((resolve) => setTimeout(resolve, 100));
          }
          const want = nativeScreenshot(pictures, ['--headless', '--keys', `${script} snap:@ Esc Esc Esc`, '/ns']);
          assert.ok(await canvasShows(page, want), `${what}: the same screen`);
          assert.deepEqual(errors, []);
          await page.close();
        });
      }
    });

    describe('window.scrview', () => {
      // Key scripts with a snapshot "snap:@" or the screenshot at the end.
      const scripts = [
        ['the chooser, a picture opened', ['--keys', 'Down Enter', '/ns']],
        ['the chooser after a search', ['--keys', "'te' snap:@ Esc", '/ns']],
        ['a picture', ['--keys', 'Esc', 'COFFEE.SCR']],
        ['the slide show in the middle', ['--keys', 'wait:0.7 snap:@ Esc']],
        ['the drive list', ['--keys', 'Left snap:@ Esc Esc', '/ns']],
      ];
      for (const [what, words] of scripts) {
        test(`run gives the desktop's screenshot bytes: ${what}`, async () => {
          const { page, errors } = await openPage(session);
          await loadFiles(page, pictures);
          const want = nativeScreenshot(pictures, ['--headless', ...words]);
          const snaps = words.some((w) => w.includes('snap:@'));
          const args = ['--headless', ...words.map((w) => w.replace('snap:@', 'snap:/out/shot.png'))];
          if (!snaps) args.push('--screenshot', '/out/shot.png');
          const result = await page.evaluate(async (a) => {
            const status = await window.scrview.run(a);
            return { status, png: Array.from(window.scrview.readFile('/out/shot.png')) };
          }, args);
          assert.ok(result.status === 0 || result.status === 2, `status ${result.status}`);
          assert.ok(Buffer.from(result.png).equals(want), `${what}: the same PNG bytes`);
          assert.deepEqual(errors, []);
          await page.close();
        });
      }

      test('run gives the exit status, 1 for a missing picture', async () => {
        const { page } = await openPage(session);
        await loadFiles(page, pictures);
        const statuses = await page.evaluate(async () => [
          await window.scrview.run(['--headless', '--keys', 'Esc', '/ns']),
          await window.scrview.run(['--headless', '--keys', 'Esc', 'NOTHERE.SCR']),
          await window.scrview.run(['--headless', '--keys', '']),
          await window.scrview.run(['--bogus']),
        ]);
        assert.deepEqual(statuses, [0, 1, 2, 2]);
        await page.close();
      });

      test('convert gives the bytes of scrconv', async () => {
        const { page, errors } = await openPage(session);
        await loadFiles(page, pictures);
        for (const name of ['COFFEE.SCR', 'TESTCARD.SCR']) {
          const out = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'scrview-conv-')), 'x.png');
          execFileSync(scrconvBinary, [path.join(pictures, name), out]);
          const got = await page.evaluate(async (n) => Array.from(await window.scrview.convert(n)), name);
          assert.ok(Buffer.from(got).equals(fs.readFileSync(out)), `${name}: the same PNG bytes`);
        }
        assert.deepEqual(errors, []);
        await page.close();
      });

      test('makeScr makes an SCR picture as good as scrconv\'s of the same image', async () => {
        const { page, errors } = await openPage(session);
        const work = fs.mkdtempSync(path.join(os.tmpdir(), 'scrview-make-'));
        // A photograph-like image: a picture shown at 4:3, resampled in linear light.
        const photo = path.join(work, 'photo.png');
        execFileSync(scrconvBinary, ['--aspect', path.join(pictures, 'COFFEE.SCR'), photo]);
        const made = path.join(work, 'MADE.SCR');
        execFileSync(scrconvBinary, [photo, made]);
        const result = await page.evaluate(async (base64, nativeBase64) => {
          const decode = (b) => Uint8Array.from(atob(b), (c) => c.charCodeAt(0));
          const photoBlob = new Blob([decode(base64)], { type: 'image/png' });
          const scr = await window.scrview.makeScr(photoBlob);
          // Both pictures against the photograph at 640 x 480, in sRGB.
          const pixelsOf = async (blob) => {
            const bitmap = await createImageBitmap(blob, { colorSpaceConversion: 'none' });
            const surface = new OffscreenCanvas(640, 480);
            const context = surface.getContext('2d');
            context.imageSmoothingEnabled = true;
            context.imageSmoothingQuality = 'high';
            context.drawImage(bitmap, 0, 0, 640, 480);
            return context.getImageData(0, 0, 640, 480).data;
          };
          const scrPixels = async (bytes) => pixelsOf(new Blob([await window.scrview.convert(bytes)]));
          const want = await pixelsOf(photoBlob);
          const error = (got) => {
            let sum = 0;
            for (let i = 0; i < got.length; i += 4) {
              for (let c = 0; c < 3; ++c) sum += (got[i + c] - want[i + c]) ** 2;
            }
            return sum / (got.length / 4 * 3);
          };
          const native = decode(nativeBase64);
          return {
            length: scr.length,
            palette: Array.from(scr.slice(0, 16)),
            same: scr.length === native.length && scr.every((b, i) => b === native[i]),
            page: error(await scrPixels(scr)),
            native: error(await scrPixels(native)),
          };
        }, fs.readFileSync(photo).toString('base64'), fs.readFileSync(made).toString('base64'));
        assert.equal(result.length, 112016);
        assert.ok(result.palette.every((c) => c <= 63), `palette ${result.palette}`);
        assert.ok(result.page <= result.native * 1.05 + 1,
                  `error ${result.page} against scrconv's ${result.native} (same bytes: ${result.same})`);
        // A PNG decodes to the same pixels in the browser, and the rest is scrconv's own code.
        assert.ok(result.same, 'the same SCR bytes as scrconv');
        assert.deepEqual(errors, []);
        fs.rmSync(work, { recursive: true, force: true });
        await page.close();
      });
    });

    describe('folders, downloads and the page\'s own controls', () => {
      test('a picked folder is drive C: itself, its subfolders directories of C:', {
        skip: kind === 'firefox' && 'puppeteer picks no folder in firefox-esr',
      }, async () => {
        const { page, errors } = await openPage(session);
        const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'scrview-folder-'));
        const top = path.join(folder, 'Obrázky');
        fs.mkdirSync(path.join(top, 'sub'), { recursive: true });
        fs.copyFileSync(path.join(pictures, 'TESTCARD.SCR'), path.join(top, 'TESTCARD.SCR'));
        fs.copyFileSync(path.join(pictures, 'COFFEE.SCR'), path.join(top, 'sub', 'COFFEE.SCR'));
        await (await page.$('#folder')).uploadFile(top);
        await page.waitForFunction(() => document.querySelectorAll('#list li').length === 2);
        assert.deepEqual(await page.$$eval('#list li', (items) => items.map((i) => i.dataset.name)),
                         ['TESTCARD.SCR', 'sub/COFFEE.SCR']);
        for (const keys of ['Down snap:@ Esc', 'Down Enter snap:@ Esc']) {
          const words = ['--headless', '--keys', keys, '/ns'];
          const want = nativeScreenshot(top, words);
          const got = await page.evaluate(async (w) => {
            await window.scrview.run(w);
            return Array.from(window.scrview.readFile('/out/shot.png'));
          }, words.map((w) => w.replace('snap:@', 'snap:/out/shot.png')));
          assert.ok(Buffer.from(got).equals(want), `${keys}: the same screen as the desktop's`);
        }
        assert.deepEqual(errors, []);
        fs.rmSync(folder, { recursive: true, force: true });
        await page.close();
      });

      test('Save PNG downloads scrconv\'s PNG; Make SCR an SCR picture of a photo', async () => {
        const { page, errors, downloads } = await openWatchedPage(session);
        const work = fs.mkdtempSync(path.join(os.tmpdir(), 'scrview-down-'));
        await loadFiles(page, pictures);
        await page.click('#list li[data-name="COFFEE.SCR"]');
        await page.click('#png');
        const converted = path.join(work, 'native.png');
        execFileSync(scrconvBinary, [path.join(pictures, 'COFFEE.SCR'), converted]);
        const photo = path.join(work, 'holiday.png');
        execFileSync(scrconvBinary, ['--aspect', path.join(pictures, 'TESTCARD.SCR'), photo]);
        await (await page.$('#photo')).uploadFile(photo);
        const saved = await downloads.file('COFFEE.png');
        const made = await downloads.file('HOLIDAY.SCR');
        assert.ok(saved.equals(fs.readFileSync(converted)), 'the same PNG bytes');
        assert.equal(made.length, 112016);
        await page.waitForSelector('#list li[data-name="HOLIDAY.SCR"]');
        assert.deepEqual(errors, []);
        fs.rmSync(work, { recursive: true, force: true });
        downloads.remove();
        await page.close();
      });

      // Skipped until the program's host reports the file on the screen
      // (Module.onScreenFile): the page no longer guesses it from the title.
      test('Save PNG saves the picture on the screen, opened in the chooser', async (t) => {
        const { page, errors, downloads } = await openWatchedPage(session);
        await loadFiles(page, pictures);
        await page.click('#list li[data-name="TESTCARD.SCR"]');
        await page.click('#choose');
        assert.ok(await canvasShows(page, nativeScreenshot(pictures, ['--headless', '--keys', 'Esc', '/ns'])));
        await page.keyboard.press('ArrowDown');
        await page.keyboard.press('Enter');
        await page.waitForFunction(() => /COFFEE/i.test(document.title));
        assert.ok(await page.evaluate(() => window.scrview.screenFileReports) > 0,
          'the host reports the file on the screen');
        await page.click('#png');
        assert.ok(await downloads.file('COFFEE.png'), 'COFFEE.png saved');
        await page.focus('#screen');
        await page.keyboard.press('Escape');
        await page.keyboard.press('Escape');
        assert.equal(await runEnds(page), 0);
        assert.deepEqual(errors, []);
        downloads.remove();
        await page.close();
      });

      test('Save all PNG gives one ZIP archive of scrconv\'s PNG files', async () => {
        const { page, errors, downloads } = await openWatchedPage(session);
        await loadFiles(page, pictures);
        await page.click('#png-all');
        // The stored entries one after another: name and bytes.
        const zip = await downloads.file('scrview-png.zip');
        const entries = {};
        for (let at = 0; zip.readUInt32LE(at) === 0x04034B50;) {
          const size = zip.readUInt32LE(at + 18);
          const nameLength = zip.readUInt16LE(at + 26);
          const extraLength = zip.readUInt16LE(at + 28);
          const name = zip.subarray(at + 30, at + 30 + nameLength).toString();
          const data = at + 30 + nameLength + extraLength;
          entries[name] = zip.subarray(data, data + size);
          at = data + size;
        }
        assert.deepEqual(Object.keys(entries), ['COFFEE.png', 'TESTCARD.png']);
        for (const name of ['COFFEE', 'TESTCARD']) {
          const out = path.join(downloads.dir, `${name}-native.png`);
          execFileSync(scrconvBinary, [path.join(pictures, `${name}.SCR`), out]);
          assert.ok(entries[`${name}.png`].equals(fs.readFileSync(out)), `${name}: scrconv's bytes`);
        }
        assert.deepEqual(errors, []);
        downloads.remove();
        await page.close();
      });

      test('dropped files are in C:\\, a dropped photo becomes an SCR picture', async () => {
        const { page, errors, downloads } = await openWatchedPage(session);
        const photo = path.join(downloads.dir, 'photo.png');
        execFileSync(scrconvBinary, ['--aspect', path.join(pictures, 'COFFEE.SCR'), photo]);
        await page.evaluate((scr, png) => {
          const decode = (b) => Uint8Array.from(atob(b), (c) => c.charCodeAt(0));
          const data = new DataTransfer();
          data.items.add(new File([decode(scr)], 'TESTCARD.SCR'));
          data.items.add(new File([decode(png)], 'photo.png', { type: 'image/png' }));
          document.getElementById('list').dispatchEvent(
            new DragEvent('drop', { dataTransfer: data, bubbles: true, cancelable: true }));
        }, fs.readFileSync(path.join(pictures, 'TESTCARD.SCR')).toString('base64'),
        fs.readFileSync(photo).toString('base64'));
        await page.waitForFunction(() => document.querySelectorAll('#list li').length === 2);
        assert.deepEqual(await page.$$eval('#list li', (items) => items.map((i) => i.dataset.name)),
                         ['PHOTO.SCR', 'TESTCARD.SCR']);
        assert.deepEqual(errors, []);
        downloads.remove();
        await page.close();
      });

      test('Czech letters typed on the screen search the chooser as on the desktop', async () => {
        const { page, errors } = await openPage(session);
        const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'scrview-czech-'));
        for (const name of ['řeka.scr', 'rybník.scr', 'čáp.scr']) {
          fs.copyFileSync(path.join(pictures, 'COFFEE.SCR'), path.join(folder, name));
        }
        await loadFiles(page, folder);
        await page.click('#choose');
        assert.ok(await canvasShows(page, nativeScreenshot(folder, ['--headless', '--keys', 'Esc', '/ns'])));
        await page.focus('#screen');
        // As a Czech keyboard gives them: the letter in key, the key's place in code.
        await page.evaluate(() => {
          for (const [key, code] of [['ř', 'Digit5'], ['e', 'KeyE']]) {
            document.getElementById('screen').dispatchEvent(
              new KeyboardEvent('keydown', { key, code, bubbles: true, cancelable: true }));
          }
        });
        const want = nativeScreenshot(folder, ['--headless', '--keys', "'ře' snap:@ Esc", '/ns']);
        assert.ok(await canvasShows(page, want), 'the chooser after ře');
        await page.keyboard.press('Escape');
        assert.equal(await runEnds(page), 0);
        assert.deepEqual(errors, []);
        fs.rmSync(folder, { recursive: true, force: true });
        await page.close();
      });

      test('keys go to the program only while the screen has focus', async () => {
        const { page, errors } = await openPage(session);
        await loadFiles(page, pictures);
        await page.click('#choose');
        const chooser = nativeScreenshot(pictures, ['--headless', '--keys', 'Esc', '/ns']);
        assert.ok(await canvasShows(page, chooser));
        await page.focus('#mute');
        await page.keyboard.press('ArrowDown');
        await page.keyboard.press('ArrowDown');
        await new Promise((resolve) => setTimeout(resolve, 200));
        assert.ok(await canvasShows(page, chooser, 0), 'the chooser has not moved');
        await page.focus('#screen');
        await page.keyboard.press('Escape');
        assert.equal(await runEnds(page), 0);
        assert.deepEqual(errors, []);
        await page.close();
      });

      test('a search without a match sounds the tone, unless muted', async () => {
        const { page, errors } = await openPage(session);
        await loadFiles(page, pictures);
        await page.click('#choose');
        assert.ok(await canvasShows(page, nativeScreenshot(pictures, ['--headless', '--keys', 'Esc', '/ns'])));
        await page.keyboard.press('q');
        await page.waitForFunction(() => window.scrview.tones === 1);
        await page.click('#mute');
        await page.focus('#screen');
        await page.keyboard.press('q');
        await page.keyboard.press('Escape');
        assert.equal(await runEnds(page), 0);
        assert.equal(await page.evaluate(() => window.scrview.tones), 1);
        assert.deepEqual(errors, []);
        await page.close();
      });

      test('Full screen and Alt+Enter switch the screen to full screen and back', async () => {
        const { page, errors } = await openPage(session);
        const full = () => page.evaluate(() => document.fullscreenElement?.id ?? null);
        await page.click('#fullscreen');
        await page.waitForFunction(() => document.fullscreenElement !== null);
        assert.equal(await full(), 'screen-box');
        await page.focus('#screen');
        await page.keyboard.down('Alt');
        await page.keyboard.press('Enter');
        await page.keyboard.up('Alt');
        await page.waitForFunction(() => document.fullscreenElement === null);
        assert.deepEqual(errors, []);
        await page.close();
      });

      test('the screen is shown at 4:3 with crisp pixels; Mute says it is pressed', async () => {
        const { page, errors } = await openPage(session);
        const shown = await page.$eval('#screen', (c) => {
          const box = c.getBoundingClientRect();
          return { ratio: box.width / box.height, rendering: getComputedStyle(c).imageRendering };
        });
        assert.ok(Math.abs(shown.ratio - 4 / 3) < 0.01, `shown at ${shown.ratio}`);
        assert.equal(shown.rendering, 'pixelated');
        await page.click('#mute');
        assert.equal(await page.$eval('#mute', (b) => b.getAttribute('aria-pressed')), 'true');
        assert.deepEqual(errors, []);
        await page.close();
      });
    });
  });
}
