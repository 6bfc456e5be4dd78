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
import { loadFiles, makePictures, scrconvBinary } from './support.mjs';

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
