// Every person in: the page by keyboard alone, with a screen reader, on a
// phone; axe-core's findings; in chromium and firefox-esr.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { browserKinds, openWatchedPage, startKind } from './browsers.mjs';
import { canvasShows, loadFiles, makePictures, nativeScreenshot, runEnds } from './support.mjs';

const axeSource = fs.readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');

// axe-core's critical and serious findings on the page as it is now.
async function axeFindings(page) {
  await page.evaluate(axeSource);
  const violations = await page.evaluate(async () => {
    const result = await window.axe.run(document, { resultTypes: ['violations'] });
    return result.violations.map((v) => ({ id: v.id, impact: v.impact,
      targets: v.nodes.map((n) => n.target.join(' ')).slice(0, 5) }));
  });
  return violations.filter((v) => v.impact === 'critical' || v.impact === 'serious');
}

// The id (or the data-key, or the text) of the element that has the focus.
const focused = (page) => page.evaluate(() => {
  const e = document.activeElement;
  if (!e || e === document.body) return null;
  return e.id || (e.dataset.key && `key:${e.dataset.key}`) ||
    (e.dataset.name && `thumb:${e.dataset.name}`) || e.textContent.trim();
});

// The focus after each of `count` presses of Tab (with Shift: backwards).
async function tabWalk(page, count, shift = false) {
  const seen = [];
  for (let i = 0; i < count; ++i) {
    if (shift) await page.keyboard.down('Shift');
    await page.keyboard.press('Tab');
    if (shift) await page.keyboard.up('Shift');
    seen.push(await focused(page));
  }
  return seen;
}

const screenText = (page) => page.evaluate(() => ({
  title: document.getElementById('screen-title').textContent,
  entry: document.getElementById('screen-entry').textContent,
  path: document.getElementById('screen-path').textContent,
}));

for (const kind of browserKinds) {
  describe(`${kind}: every person in`, () => {
    let session;
    let pictures;
    before(async () => {
      session = await startKind(kind);
      pictures = makePictures();
    });
    after(async () => {
      await session?.close();
      fs.rmSync(pictures, { recursive: true, force: true });
    });

    test('axe-core finds nothing critical or serious: empty, loaded, a picture and the chooser ' +
         'shown', async () => {
      const { page, errors } = await openWatchedPage(session);
      const found = {};
      found.empty = await axeFindings(page);
      await loadFiles(page, pictures);
      await page.evaluate(() => window.scrview.thumbnailsDone());
      found.loaded = await axeFindings(page);
      await page.click('#view');
      assert.ok(await canvasShows(page, nativeScreenshot(pictures, ['--headless', '--keys', 'Esc',
        'COFFEE.SCR'])));
      found.picture = await axeFindings(page);
      await page.keyboard.press('Escape');
      await runEnds(page);
      await page.click('#choose');
      await page.waitForFunction(() => document.getElementById('screen-title').textContent !== '');
      found.chooser = await axeFindings(page);
      for (const [when, list] of Object.entries(found)) {
        assert.deepEqual(list, [], `${when}: ${JSON.stringify(list)}`);
      }
      await page.keyboard.press('Escape');
      assert.deepEqual(errors, []);
      await page.close();
    });

    test('Tab reaches every control in order, the list and the thumbnails included', async () => {
      const { page, errors } = await openWatchedPage(session);
      await loadFiles(page, pictures);
      await page.evaluate(() => document.activeElement?.blur());
      const walk = await tabWalk(page, 40);
      const wanted = ['files', 'folder', 'list', 'view', 'slides', 'choose', 'png',
        'png-43', 'png-all', 'make-scr', 'thumb:COFFEE.SCR', 'thumb:TESTCARD.SCR', 'screen',
        'prev', 'next', 'fullscreen', 'mute', 'key:Esc', 'key:F3', 'key:Home', 'key:Up', 'key:PgUp',
        'key:Left', 'key:Enter', 'key:Right', 'key:End', 'key:Down', 'key:PgDn', 'key:Space',
        'type', 'type-input'];
      assert.deepEqual(walk.filter((id) => wanted.includes(id)).slice(0, wanted.length), wanted,
                       walk.join(' '));
      assert.deepEqual(errors, []);
      await page.close();
    });

    test('the list box is worked by its keys: arrows choose, Enter views', async () => {
      const { page, errors } = await openWatchedPage(session);
      await loadFiles(page, pictures);
      assert.equal(await page.$eval('#list', (e) => e.getAttribute('role')), 'listbox');
      assert.deepEqual(await page.$$eval('#list li', (items) => items.map((i) => i.getAttribute('role'))),
                       ['option', 'option']);
      await page.focus('#list');
      const active = () => page.$eval('#list', (e) => {
        const option = document.getElementById(e.getAttribute('aria-activedescendant'));
        return option && option.getAttribute('aria-selected') === 'true' ? option.dataset.name : null;
      });
      // [key, the option chosen after it]
      for (const [key, name] of [['End', 'TESTCARD.SCR'], ['Home', 'COFFEE.SCR'],
        ['ArrowDown', 'TESTCARD.SCR'], ['ArrowDown', 'TESTCARD.SCR'], ['ArrowUp', 'COFFEE.SCR'],
        ['t', 'TESTCARD.SCR']]) {
        await page.keyboard.press(key);
        assert.equal(await active(), name, `after ${key}`);
      }
      await page.keyboard.press('Enter');
      const want = nativeScreenshot(pictures, ['--headless', '--keys', 'Esc', 'TESTCARD.SCR']);
      assert.ok(await canvasShows(page, want), 'Enter views the chosen picture');
      await page.keyboard.press('Escape');
      assert.equal(await runEnds(page), 0);
      assert.deepEqual(errors, []);
      await page.close();
    });

    test('Tab and Shift+Tab leave the screen while a program runs, which never gets them',
         async () => {
      const { page, errors } = await openWatchedPage(session);
      await loadFiles(page, pictures);
      await page.click('#choose');
      const chooser = nativeScreenshot(pictures, ['--headless', '--keys', 'Esc', '/ns']);
      assert.ok(await canvasShows(page, chooser));
      assert.equal(await focused(page), 'screen');
      assert.deepEqual(await tabWalk(page, 1), ['prev']);
      await page.focus('#screen');
      assert.deepEqual(await tabWalk(page, 1, true), ['thumb:TESTCARD.SCR']);
      assert.ok(await canvasShows(page, chooser, 0), 'the chooser got no Tab');
      assert.match(await page.$eval('#screen-help', (e) => e.textContent),
                   /Tab and Shift\+Tab leave it/);
      assert.equal(await page.$eval('#screen', (e) => e.getAttribute('aria-describedby')),
                   'screen-help');
      await page.focus('#screen');
      await page.keyboard.press('Escape');
      assert.equal(await runEnds(page), 0);
      assert.deepEqual(errors, []);
      await page.close();
    });

    test('the live region reads the chooser\'s title, highlighted entry and path line',
         async () => {
      const { page, errors } = await openWatchedPage(session);
      await loadFiles(page, pictures);
      assert.equal(await page.$eval('#screen-text', (e) => e.getAttribute('aria-live')), 'polite');
      await page.click('#choose');
      // [key, what the region says after it]
      const rows = [
        [null, { title: 'Vyber soubor SCR:', entry: 'Výběr Disků>', path: 'in C:\\' }],
        ['ArrowDown', { title: 'Vyber soubor SCR:', entry: 'coffee.scr', path: 'in C:\\' }],
        ['ArrowDown', { title: 'Vyber soubor SCR:', entry: 'testcard.scr', path: 'in C:\\' }],
        ['ArrowLeft', { title: 'Vyber soubor SCR:', entry: 'C:', path: 'in C:\\' }],
      ];
      for (const [key, want] of rows) {
        if (key) await page.keyboard.press(key);
        await page.waitForFunction((w) => document.getElementById('screen-entry').textContent === w,
                                   { timeout: 3000 }, want.entry).catch(() => {});
        assert.deepEqual(await screenText(page), want, `after ${key}`);
      }
      await page.keyboard.press('Escape');
      await page.keyboard.press('Escape');
      assert.equal(await runEnds(page), 0);
      assert.deepEqual(await screenText(page), { title: '', entry: '', path: '' });
      assert.deepEqual(errors, []);
      await page.close();
    });

    test('the on-screen keys and the typing field work the chooser as the keyboard does',
         async () => {
      const { page, errors } = await openWatchedPage(session);
      await loadFiles(page, pictures);
      assert.deepEqual(await page.$$eval('#keys button[data-key]', (b) => b.map((k) => k.dataset.key)),
                       ['Esc', 'F3', 'Home', 'Up', 'PgUp', 'Left', 'Enter', 'Right', 'End', 'Down',
                         'PgDn', 'Space']);
      await page.click('#choose');
      assert.ok(await canvasShows(page, nativeScreenshot(pictures, ['--headless', '--keys', 'Esc', '/ns'])));
      for (const key of ['Down', 'Down', 'Up']) {
        await page.click(`#keys button[data-key="${key}"]`);
        await new Promise((resolve) => setTimeout(resolve, 80));
      }
      assert.ok(await canvasShows(page, nativeScreenshot(pictures,
        ['--headless', '--keys', 'Down Down Up snap:@ Esc', '/ns'])), 'after Down Down Up');
      await page.click('#type');
      assert.equal(await focused(page), 'type-input');
      await page.keyboard.type('te');
      assert.ok(await canvasShows(page, nativeScreenshot(pictures,
        ['--headless', '--keys', "Down Down Up 'te' snap:@ Esc", '/ns'])), 'after typing te');
      assert.equal(await page.$eval('#type-input', (e) => e.value), '');
      await page.click('#keys button[data-key="Enter"]');
      assert.ok(await canvasShows(page, nativeScreenshot(pictures,
        ['--headless', '--keys', 'Esc', 'TESTCARD.SCR'])), 'Enter opened the picture');
      await page.click('#keys button[data-key="Esc"]');
      await page.click('#keys button[data-key="Esc"]');
      assert.equal(await runEnds(page), 0);
      assert.deepEqual(errors, []);
      await page.close();
    });

    // [width, height]: a phone upright and on its side.
    for (const [width, height] of [[390, 844], [844, 390]]) {
      test(`on a phone at ${width} x ${height} the whole screen and its keys show without ` +
           'scrolling', async () => {
        const { page, errors } = await openWatchedPage(session);
        const phone = kind === 'chromium' ? { isMobile: true, hasTouch: true, deviceScaleFactor: 3 } : {};
        await page.setViewport({ width, height, ...phone });
        await page.reload();
        await page.evaluate(() => window.scrview.ready);
        for (const when of ['empty', 'loaded']) {
          if (when === 'loaded') {
            await loadFiles(page, pictures);
            await page.click('#choose');
          }
          const outside = await page.evaluate(() => {
            window.scrollTo(0, 0);
            const view = { width: window.innerWidth, height: window.innerHeight };
            const all = [document.getElementById('screen'),
              ...document.querySelectorAll('#keys button, #type-input')];
            return all.map((e) => [e.dataset.key || e.id, e.getBoundingClientRect()])
              .filter(([, r]) => r.width === 0 || r.left < 0 || r.top < 0 ||
                r.right > view.width + 0.5 || r.bottom > view.height + 0.5)
              .map(([name, r]) => `${name} at ${Math.round(r.left)},${Math.round(r.top)}-` +
                `${Math.round(r.right)},${Math.round(r.bottom)}`);
          });
          assert.deepEqual(outside, [], `${when}: outside ${width} x ${height}`);
        }
        const box = await page.$eval('#screen', (e) => e.getBoundingClientRect().width);
        assert.ok(box >= Math.min(width, height) * 0.8, `the screen is ${box} px wide`);
        if (kind === 'chromium') {
          await page.tap('#keys button[data-key="Esc"]');
          assert.equal(await runEnds(page), 0, 'a tap on Esc ends the chooser');
        } else {
          await page.click('#keys button[data-key="Esc"]');
          assert.equal(await runEnds(page), 0);
        }
        assert.deepEqual(errors, []);
        await page.close();
      });
    }
  });
}

// Picking files needs chromium's file chooser of puppeteer.
describe('chromium: pictures loaded by keyboard alone', () => {
  let session;
  let pictures;
  before(async () => {
    session = await startKind('chromium');
    pictures = makePictures();
  });
  after(async () => {
    await session?.close();
    fs.rmSync(pictures, { recursive: true, force: true });
  });

  test('Space on Files… opens the file picker, and the list and View follow by keys', async () => {
    const { page, errors } = await openWatchedPage(session);
    await page.evaluate(() => document.activeElement?.blur());
    await page.keyboard.press('Tab');
    assert.equal(await focused(page), 'files');
    const [chooser] = await Promise.all([page.waitForFileChooser(), page.keyboard.press(' ')]);
    assert.ok(chooser.isMultiple());
    await chooser.accept(fs.readdirSync(pictures).map((name) => path.join(pictures, name)));
    await page.waitForFunction(() => document.querySelectorAll('#list li').length === 2);
    await page.keyboard.press('Tab');  // Folder…
    await page.keyboard.press('Tab');
    assert.equal(await focused(page), 'list');
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('Enter');
    assert.ok(await canvasShows(page, nativeScreenshot(pictures, ['--headless', '--keys', 'Esc',
      'TESTCARD.SCR'])));
    await page.keyboard.press('Escape');
    assert.equal(await runEnds(page), 0);
    assert.deepEqual(errors, []);
    await page.close();
  });
});
