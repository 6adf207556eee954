// The page's service worker: the whole site in one cache named for its
// version (a hash of its files, made by the build), so that the game starts
// without a network after a first visit. A new version served is a new
// service worker: it fills its own cache, takes over and drops the old one.
'use strict';

const VERSION = /* version: filled in by the build */ 'unbuilt';
const FILES = /* files: filled in by the build */ [];
const CACHE = 'bomp-' + VERSION;

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    // Checked with the server rather than taken unseen from the browser's
    // cache: what is kept is this version's files.
    await cache.addAll(FILES.map((name) => new Request(name, { cache: 'no-cache' })));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith('bomp-') && name !== CACHE) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

// The site's own files come from the cache; the page itself whatever its
// query (the headless mode's ?input=...). Anything else goes to the network.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  const scope = new URL(self.registration.scope).pathname;
  if (request.method !== 'GET' || url.origin !== location.origin || !url.pathname.startsWith(scope)) return;
  let name = url.pathname.slice(scope.length);
  if (request.mode === 'navigate' && name === '') name = 'index.html';
  if (!FILES.includes(name) || (url.search && name !== 'index.html')) return;
  event.respondWith((async () => {
    const kept = await (await caches.open(CACHE)).match(name);
    return kept || fetch(request);
  })());
});
