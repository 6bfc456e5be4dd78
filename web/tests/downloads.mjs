// What the page hands the user as downloads, seen by the tests: in chromium
// the files that the browser saves into a folder of the test's own, in
// another browser the blobs of the links that the page clicks.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

// Call before the page loads its first document (captured links need a
// script of their own in every document of the page).
export async function watchDownloads(page) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'scrview-downloads-'));
  page.once('close', () => fs.rmSync(dir, { recursive: true, force: true }));
  let cdp = null;
  try {
    cdp = await page.createCDPSession();
  } catch { /* no CDP: the links are captured */ }
  if (cdp) {
    await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: dir });
  } else {
    await page.evaluateOnNewDocument(() => {
      window.capturedDownloads = [];
      // The blob of each URL, read directly: the page's policy lets no fetch read it.
      const blobs = new Map();
      const createObjectURL = URL.createObjectURL;
      URL.createObjectURL = (blob) => {
        const url = createObjectURL(blob);
        blobs.set(url, blob);
        return url;
      };
      const click = HTMLAnchorElement.prototype.click;
      HTMLAnchorElement.prototype.click = function captured() {
        if (!this.download || !this.href.startsWith('blob:')) return click.call(this);
        const name = this.download;
        const entry = { name, bytes: null };
        window.capturedDownloads.push(entry);
        blobs.get(this.href).arrayBuffer().then((b) => {
          entry.bytes = Array.from(new Uint8Array(b));
        });
        return undefined;
      };
    });
  }
  return {
    dir,
    // The bytes of download `name`, waiting up to `ms` for it; null if none came.
    async file(name, ms = 5000) {
      const until = Date.now() + ms;
      for (;;) {
        if (cdp) {
          const file = path.join(dir, name);
          if (fs.existsSync(file)) {
            // Chromium writes to NAME.crdownload and renames when done.
            await new Promise((resolve) => setTimeout(resolve, 50));
            return fs.readFileSync(file);
          }
        } else {
          const bytes = await page.evaluate((n) => {
            const found = (window.capturedDownloads || []).find((d) => d.name === n && d.bytes);
            return found ? found.bytes : null;
          }, name);
          if (bytes) {
            fs.writeFileSync(path.join(dir, name), Buffer.from(bytes));
            return Buffer.from(bytes);
          }
        }
        if (Date.now() > until) return null;
        await new Promise((resolve) => setTimeout(resolve, 50));
      }
    },
    // The names downloaded so far.
    async names() {
      if (cdp) return fs.readdirSync(dir).filter((n) => !n.endsWith('.crdownload')).sort();
      return page.evaluate(() => (window.capturedDownloads || []).map((d) => d.name).sort());
    },
    remove() { fs.rmSync(dir, { recursive: true, force: true }); },
  };
}
