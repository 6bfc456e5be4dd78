// The page's offline copy: the service worker keeps the page's own files
// (its code, its styles, the program, its icons and samples) in a cache of
// the site, and serves them from there when the network fails. It keeps
// nothing else: the user's pictures never go over the network at all.
'use strict';

const kCache = 'scrview-site';
// Make SCR's decoders (scrview-decoders.js and .wasm) are fetched only when
// Make SCR is first used, and kept from then on as every file fetched is.
const kOwnFiles = ['./', 'index.html', 'page.css', 'page.js', 'zip.js', 'screen_text.js',
  'make_scr_worker.js', 'scrview.js', 'scrview.wasm', 'manifest.webmanifest',
  'icons/scrview-48.png', 'icons/scrview-192.png', 'icons/scrview-256.png', 'samples/samples.json'];

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(kCache);
    await cache.addAll(kOwnFiles);
    const samples = await (await cache.match('samples/samples.json')).json();
    await cache.addAll(samples.map((name) => `samples/${name}`));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => event.waitUntil(self.clients.claim()));

// The network first, so that a new version of the site is seen at once;
// the cache when the network fails.
self.addEventListener('fetch', (event) => {
  const url = new URL(event.request.url);
  if (event.request.method !== 'GET' || url.origin !== self.location.origin) return;
  event.respondWith((async () => {
    try {
      const response = await fetch(event.request);
      if (response.ok) {
        const copy = response.clone();
        event.waitUntil(caches.open(kCache).then((cache) => cache.put(event.request, copy)));
      }
      return response;
    } catch (error) {
      const cached = await caches.match(event.request, { ignoreSearch: true });
      if (cached) return cached;
      throw error;
    }
  })());
});
