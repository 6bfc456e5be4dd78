// The browsers that the tests drive: Debian's chromium (support.mjs) and
// Debian's firefox-esr, both through puppeteer-core and offline, and a page
// of the site opened in either with its downloads watched.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';
import { serve } from '../serve.mjs';
import { watchDownloads } from './downloads.mjs';
import { site, startBrowser } from './support.mjs';

export const firefox = process.env.SCRVIEW_FIREFOX || '/usr/bin/firefox-esr';

// chromium always; firefox-esr where it is installed.
export const browserKinds = fs.existsSync(firefox) ? ['chromium', 'firefox'] : ['chromium'];

async function startFirefox() {
  const server = await serve(site, 0);
  // Its profile and caches in a folder of the run's own.
  const home = fs.mkdtempSync(path.join(os.tmpdir(), 'scrview-firefox-'));
  const browser = await puppeteer.launch({
    browser: 'firefox',
    executablePath: firefox,
    headless: true,
    env: { ...process.env, HOME: home },
    extraPrefsFirefox: {
      // Nothing of its own over the network.
      'network.captive-portal-service.enabled': false,
      'network.connectivity-service.enabled': false,
      'app.update.enabled': false,
      'browser.safebrowsing.malware.enabled': false,
      'browser.safebrowsing.phishing.enabled': false,
    },
  });
  const url = `http://127.0.0.1:${server.address().port}/`;
  return {
    browser,
    url,
    kind: 'firefox',
    async close() {
      await browser.close();
      await new Promise((resolve) => server.close(resolve));
      fs.rmSync(home, { recursive: true, force: true });
    },
  };
}

export async function startKind(kind) {
  if (kind === 'firefox') return startFirefox();
  return Object.assign(await startBrowser(), { kind: 'chromium' });
}

// A fresh page of the site, its console errors collected and its downloads
// watched, once the module can run.
export async function openWatchedPage(session) {
  const page = await session.browser.newPage();
  const errors = [];
  page.on('console', (message) => { if (message.type() === 'error') errors.push(message.text()); });
  page.on('pageerror', (error) => errors.push(String(error)));
  const downloads = await watchDownloads(page);
  await page.goto(session.url);
  await page.evaluate(() => window.scrview.ready);
  return { page, errors, downloads };
}

// Files dropped onto the page's list as a user drops them: [name, bytes].
export async function dropFiles(page, files) {
  await page.evaluate((list) => {
    const data = new DataTransfer();
    for (const [name, base64] of list) {
      data.items.add(new File([Uint8Array.from(atob(base64), (c) => c.charCodeAt(0))], name));
    }
    document.getElementById('list').dispatchEvent(
      new DragEvent('drop', { dataTransfer: data, bubbles: true, cancelable: true }));
  }, files.map(([name, bytes]) => [name, Buffer.from(bytes).toString('base64')]));
}
