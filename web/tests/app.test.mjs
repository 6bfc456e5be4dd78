// The page as an app: its manifest, its offline copy, the files that the
// system opens with it, what it shows of the loaded pictures, what it saves
// and takes, and the compressed copies that the server sends.
import { execFileSync } from 'node:child_process';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import zlib from 'node:zlib';
import { serve } from '../serve.mjs';
import { browserKinds, openWatchedPage, startKind } from './browsers.mjs';
import {
  canvasShows, loadFiles, makePictures, nativeScreenshot, runEnds, scrconvBinary, site,
} from './support.mjs';

const samples = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../../samples');

function scrconvOut(args, name) {
  const out = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'scrview-out-')), name);
  execFileSync(scrconvBinary, [...args, out]);
  const bytes = fs.readFileSync(out);
  fs.rmSync(path.dirname(out), { recursive: true, force: true });
  return bytes;
}

// The width and height in a PNG file's header.
const pngSize = (bytes) => [bytes.readUInt32BE(16), bytes.readUInt32BE(20)];

// True when the image element shows exactly the pixels of the PNG.
async function imageShows(page, selector, png) {
  return page.evaluate(async (s, base64) => {
    const image = document.querySelector(s);
    if (!image.complete || image.naturalWidth === 0) {
      await new Promise((resolve) => { image.onload = resolve; image.onerror = resolve; });
    }
    const pixels = async (source, width, height) => {
      const surface = new OffscreenCanvas(width, height);
      surface.getContext('2d').drawImage(source, 0, 0);
      return surface.getContext('2d').getImageData(0, 0, width, height).data;
    };
    const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
    const want = await createImageBitmap(new Blob([bytes], { type: 'image/png' }),
                                         { colorSpaceConversion: 'none' });
    if (image.naturalWidth !== want.width || image.naturalHeight !== want.height) return false;
    const got = await pixels(image, want.width, want.height);
    const wanted = await pixels(want, want.width, want.height);
    return got.every((v, i) => v === wanted[i]);
  }, selector, png.toString('base64'));
}

for (const kind of browserKinds) {
  describe(`${kind}: the page as an app`, () => {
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

    test('the manifest names the app, its icons, a window of its own and SCR files', async () => {
      const { page, errors } = await openWatchedPage(session);
      const link = await page.$eval('link[rel="manifest"]', (e) => e.href);
      assert.equal(link, new URL('manifest.webmanifest', session.url).href);
      const manifest = JSON.parse(fs.readFileSync(path.join(site, 'manifest.webmanifest'), 'utf8'));
      assert.equal(manifest.name, 'scrview');
      assert.equal(manifest.display, 'standalone');
      assert.equal(new URL(manifest.start_url, link).href, session.url);
      assert.ok(manifest.icons.some((i) => i.sizes === '192x192'), 'an icon of 192 x 192');
      for (const icon of manifest.icons) {
        const bytes = fs.readFileSync(path.join(site, icon.src));
        assert.equal(icon.type, 'image/png');
        assert.equal(pngSize(bytes).join('x'), icon.sizes, icon.src);
      }
      // The icon is the project's own, as the desktop's sample maker draws it.
      const desktopIcon = path.join(path.dirname(path.dirname(scrconvBinary)), '..', 'icons',
                                    '48x48', 'scrview.png');
      if (fs.existsSync(desktopIcon)) {
        assert.ok(fs.readFileSync(desktopIcon).equals(fs.readFileSync(path.join(site,
          'icons/scrview-48.png'))), 'the desktop\'s icon');
      }
      assert.deepEqual(manifest.file_handlers.map((h) => h.accept['image/x-ega-scr']),
                       [['.scr', '.SCR']]);
      if (kind === 'chromium') {
        const cdp = await page.createCDPSession();
        const parsed = await cdp.send('Page.getAppManifest');
        assert.deepEqual(parsed.errors, [], 'chromium parses it without errors');
        assert.equal(JSON.parse(parsed.data).name, 'scrview');
        await cdp.detach();
      }
      assert.deepEqual(errors, []);
      await page.close();
    });

    test('thumbnails are the convert library\'s 4:3 view and view their picture', async () => {
      const { page, errors } = await openWatchedPage(session);
      await loadFiles(page, pictures);
      await page.evaluate(() => window.scrview.thumbnailsDone());
      assert.deepEqual(await page.$$eval('#thumbs [data-name]', (t) => t.map((e) => e.dataset.name)),
                       ['COFFEE.SCR', 'TESTCARD.SCR']);
      for (const name of ['COFFEE.SCR', 'TESTCARD.SCR']) {
        const want = scrconvOut(['--thumbnail', '160', path.join(pictures, name)], 'thumb.png');
        assert.ok(await imageShows(page, `#thumbs [data-name="${name}"] img`, want),
                  `${name}: scrconv --thumbnail 160`);
      }
      await page.click('#thumbs [data-name="TESTCARD.SCR"]');
      assert.ok(await canvasShows(page, nativeScreenshot(pictures, ['--headless', '--keys', 'Esc',
        'TESTCARD.SCR'])));
      await page.keyboard.press('Escape');
      assert.equal(await runEnds(page), 0);
      assert.deepEqual(errors, []);
      await page.close();
    });

    test('Save as 4:3 gives the bytes of scrconv --aspect', async () => {
      const { page, errors, downloads } = await openWatchedPage(session);
      await loadFiles(page, pictures);
      await page.click('#list li[data-name="COFFEE.SCR"]');
      await page.click('#png-43');
      const saved = await downloads.file('COFFEE-4x3.png');
      assert.ok(saved, 'COFFEE-4x3.png saved');
      assert.ok(saved.equals(scrconvOut(['--aspect', path.join(pictures, 'COFFEE.SCR')], 'a.png')));
      assert.deepEqual(pngSize(saved), [640, 480]);
      assert.match(await page.$eval('#status', (e) => e.textContent), /COFFEE-4x3\.png saved/);
      assert.deepEqual(errors, []);
      downloads.remove();
      await page.close();
    });

    test('Previous and Next view the neighbours of the picture in the list', async () => {
      const { page, errors } = await openWatchedPage(session);
      const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'scrview-three-'));
      for (const name of ['COFFEE.SCR', 'SHADES.SCR', 'TESTCARD.SCR']) {
        fs.copyFileSync(path.join(samples, name), path.join(dir, name));
      }
      await loadFiles(page, dir);
      await page.click('#list li[data-name="SHADES.SCR"]');
      // [button, the picture it shows]
      for (const [button, name] of [['#next', 'TESTCARD.SCR'], ['#next', 'COFFEE.SCR'],
        ['#prev', 'TESTCARD.SCR']]) {
        await page.click(button);
        assert.ok(await canvasShows(page, nativeScreenshot(dir, ['--headless', '--keys', 'Esc', name])),
                  `${button} shows ${name}`);
        assert.equal(await page.$eval('#list [aria-selected="true"]', (e) => e.dataset.name), name);
      }
      await page.focus('#screen');
      await page.keyboard.press('Escape');
      assert.equal(await runEnds(page), 0);
      assert.deepEqual(errors, []);
      fs.rmSync(dir, { recursive: true, force: true });
      await page.close();
    });

    test('the facts name the picture\'s host file, its DOS name and its palette', async () => {
      const { page, errors } = await openWatchedPage(session);
      const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'scrview-facts-'));
      fs.copyFileSync(path.join(samples, 'SHADES.SCR'), path.join(dir, 'žluťoučký kůň.scr'));
      await loadFiles(page, dir);
      const info = execFileSync(scrconvBinary, ['--info', path.join(dir, 'žluťoučký kůň.scr')]).toString();
      const palette = [...info.matchAll(/attribute +\d+: EGA +(\d+)/g)].map((m) => m[1]).join(' ');
      const facts = (await page.$eval('#facts', (e) => e.textContent)).replace(/\s+/g, ' ').trim();
      assert.equal(facts, `žluťoučký kůň.scr · DOS name C:\\ŽLUŤOU~1.SCR · palette ${palette}`);
      assert.deepEqual(errors, []);
      fs.rmSync(dir, { recursive: true, force: true });
      await page.close();
    });

    // Firefox's ClipboardEvent takes no files from a script, and its headless
    // clipboard gives a real Ctrl+V no image.
    test('an image pasted with Ctrl+V becomes an SCR picture', {
      skip: kind === 'firefox' && 'firefox-esr cannot paste an image when headless',
    }, async () => {
      const { page, errors, downloads } = await openWatchedPage(session);
      const png = scrconvOut(['--aspect', path.join(pictures, 'COFFEE.SCR')], 'p.png');
      await page.evaluate((base64) => {
        const data = new DataTransfer();
        data.items.add(new File([Uint8Array.from(atob(base64), (c) => c.charCodeAt(0))], 'image.png',
                                { type: 'image/png' }));
        document.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true,
          cancelable: true }));
      }, png.toString('base64'));
      await page.waitForSelector('#list li[data-name="IMAGE.SCR"]');
      assert.equal((await downloads.file('IMAGE.SCR'))?.length, 112016);
      assert.match(await page.$eval('#status', (e) => e.textContent), /IMAGE\.SCR made from image\.png/);
      assert.deepEqual(errors, []);
      downloads.remove();
      await page.close();
    });

    test('with nothing loaded, the samples button shows the project\'s own pictures at once',
         async () => {
      const { page, errors } = await openWatchedPage(session);
      assert.equal(await page.$eval('#samples', (e) => e.hidden), false);
      await page.click('#samples');
      const names = fs.readdirSync(samples).filter((n) => n.endsWith('.SCR')).sort();
      await page.waitForFunction((n) => document.querySelectorAll('#list li').length === n, {},
                                 names.length);
      assert.deepEqual(await page.$$eval('#list li', (items) => items.map((i) => i.dataset.name)), names);
      const first = nativeScreenshot(samples, ['--headless', '--keys', 'wait:0.2 snap:@ Esc']);
      assert.ok(await canvasShows(page, first), 'the slide show\'s first picture');
      assert.equal(await page.$eval('#samples', (e) => e.hidden), true);
      await page.keyboard.press('Escape');
      assert.equal(await runEnds(page), 0);
      assert.deepEqual(errors, []);
      await page.close();
    });

    test('a file that the system opens with the app is viewed', async () => {
      const page = await session.browser.newPage();
      const errors = [];
      page.on('pageerror', (error) => errors.push(String(error)));
      // The launch queue as an installed app gets it, with one SCR file.
      await page.evaluateOnNewDocument(() => {
        Object.defineProperty(window, 'launchQueue', {
          value: { setConsumer(consumer) { window.launchConsumer = consumer; } },
        });
      });
      await page.goto(session.url);
      await page.evaluate(() => window.scrview.ready);
      await page.evaluate(async (base64) => {
        const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
        await window.launchConsumer({ files: [{ kind: 'file', getFile: async () => new File([bytes], 'opened.scr') }] });
      }, fs.readFileSync(path.join(pictures, 'TESTCARD.SCR')).toString('base64'));
      assert.ok(await canvasShows(page, nativeScreenshot(pictures, ['--headless', '--keys', 'Esc',
        'TESTCARD.SCR'])), 'the opened file is on the screen');
      assert.deepEqual(await page.$$eval('#list li', (items) => items.map((i) => i.dataset.name)),
                       ['opened.scr']);
      await page.keyboard.press('Escape');
      assert.equal(await runEnds(page), 0);
      assert.deepEqual(errors, []);
      await page.close();
    });
  });
}

describe('chromium: offline', () => {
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

  test('after one visit the page loads and works with the network off', async () => {
    const { page, errors } = await openWatchedPage(session);
    // The worker is active once it has cached what it keeps.
    await page.evaluate(() => navigator.serviceWorker.ready);
    const offline = { offline: true, latency: 0, downloadThroughput: 0, uploadThroughput: 0 };
    const cdp = await page.createCDPSession();
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions', offline);
    const worker = await session.browser.waitForTarget((t) => t.type() === 'service_worker');
    const workerCdp = await worker.createCDPSession();
    await workerCdp.send('Network.enable');
    await workerCdp.send('Network.emulateNetworkConditions', offline);
    const failedOnline = [];
    page.on('requestfailed', (r) => failedOnline.push(r.url()));
    await page.reload();
    await page.evaluate(() => window.scrview.ready);
    assert.equal(await page.title(), 'scrview');
    await loadFiles(page, pictures);
    await page.click('#list li[data-name="TESTCARD.SCR"]');
    await page.click('#view');
    assert.ok(await canvasShows(page, nativeScreenshot(pictures, ['--headless', '--keys', 'Esc',
      'TESTCARD.SCR'])), 'the picture, offline');
    await page.keyboard.press('Escape');
    assert.equal(await runEnds(page), 0);
    // What the worker keeps: the site's own files, and nothing of the user's.
    const kept = await page.evaluate(async () => {
      const urls = [];
      for (const name of await caches.keys()) {
        for (const request of await (await caches.open(name)).keys()) urls.push(request.url);
      }
      return urls;
    });
    const origin = new URL(session.url).origin;
    for (const url of kept) {
      assert.ok(url.startsWith(origin), url);
      const file = decodeURIComponent(new URL(url).pathname).slice(1) || 'index.html';
      assert.ok(fs.existsSync(path.join(site, file)), `${url} is a file of the site`);
    }
    assert.ok(kept.some((url) => url.endsWith('/scrview.wasm')), 'the program is kept');
    await cdp.send('Network.emulateNetworkConditions', { ...offline, offline: false });
    await workerCdp.send('Network.emulateNetworkConditions', { ...offline, offline: false });
    assert.deepEqual(errors.filter((e) => !/ERR_INTERNET_DISCONNECTED|Failed to fetch|net::/.test(e)), []);
    await page.close();
  });
});

describe('the compressed copies of the site', () => {
  test('every file of the site has gzip and brotli copies of the same bytes', () => {
    const files = [];
    const walk = (dir) => {
      for (const entry of fs.readdirSync(dir, { withFileTypes: true })) {
        const file = path.join(dir, entry.name);
        if (entry.isDirectory()) walk(file);
        else if (!/\.(gz|br)$/.test(entry.name)) files.push(file);
      }
    };
    walk(site);
    assert.ok(files.length >= 10, `${files.length} files`);
    for (const file of files) {
      const bytes = fs.readFileSync(file);
      assert.ok(zlib.gunzipSync(fs.readFileSync(`${file}.gz`)).equals(bytes), `${file}.gz`);
      assert.ok(zlib.brotliDecompressSync(fs.readFileSync(`${file}.br`)).equals(bytes), `${file}.br`);
    }
  });

  // GET of `file` with this Accept-Encoding: { encoding, type, body decoded }.
  function get(port, file, accept) {
    return new Promise((resolve, reject) => {
      const headers = accept === null ? {} : { 'Accept-Encoding': accept };
      http.get({ host: '127.0.0.1', port, path: `/${file}`, headers }, (response) => {
        const chunks = [];
        response.on('data', (c) => chunks.push(c));
        response.on('end', () => {
          const raw = Buffer.concat(chunks);
          const encoding = response.headers['content-encoding'] ?? null;
          const body = encoding === 'br' ? zlib.brotliDecompressSync(raw)
            : encoding === 'gzip' ? zlib.gunzipSync(raw) : raw;
          resolve({ encoding, type: response.headers['content-type'], vary: response.headers.vary,
            body });
        });
      }).on('error', reject);
    });
  }

  test('serve sends the copy that the browser takes, and the file when a copy is stale',
       async () => {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'scrview-serve-'));
    for (const name of ['scrview.wasm', 'page.js', 'index.html']) {
      for (const suffix of ['', '.gz', '.br']) {
        fs.copyFileSync(path.join(site, name + suffix), path.join(dir, name + suffix));
      }
    }
    const server = await serve(dir, 0);
    const port = server.address().port;
    try {
      // [file, Accept-Encoding, the encoding sent, its type]
      const rows = [
        ['scrview.wasm', 'gzip, deflate, br', 'br', 'application/wasm'],
        ['scrview.wasm', 'gzip', 'gzip', 'application/wasm'],
        ['scrview.wasm', 'br;q=0, gzip', 'gzip', 'application/wasm'],
        ['scrview.wasm', null, null, 'application/wasm'],
        ['page.js', 'br', 'br', 'text/javascript; charset=utf-8'],
        ['', 'gzip, br', 'br', 'text/html; charset=utf-8'],
      ];
      for (const [file, accept, encoding, type] of rows) {
        const got = await get(port, file, accept);
        const what = `${file || '/'} with ${accept}`;
        assert.equal(got.encoding, encoding, what);
        assert.equal(got.type, type, what);
        assert.equal(got.vary, 'Accept-Encoding', what);
        assert.ok(got.body.equals(fs.readFileSync(path.join(dir, file || 'index.html'))), what);
      }
      // A file newer than its copies goes as it is.
      fs.appendFileSync(path.join(dir, 'page.js'), '\n// changed\n');
      const future = new Date(Date.now() + 5000);
      fs.utimesSync(path.join(dir, 'page.js'), future, future);
      const fresh = await get(port, 'page.js', 'gzip, br');
      assert.equal(fresh.encoding, null);
      assert.ok(fresh.body.equals(fs.readFileSync(path.join(dir, 'page.js'))));
    } finally {
      await new Promise((resolve) => server.close(resolve));
      fs.rmSync(dir, { recursive: true, force: true });
    }
  });
});
