// The service worker: keeps one whole version of the site in a cache of its own, so that the
// game starts offline, and a page is always served the script and the data of one version.
// The build writes the version (a hash of every file) and the list of files in.
//
// A new build arrives as a new worker: it fetches its files in the background while the old
// version plays on, and takes over once every page of the old one has closed (the next launch).
const VERSION = '__VERSION__';
const FILES = [/* __FILES__ */];
const CACHE = 'velmora-' + VERSION;

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    // Hashed files never change and may come from the browser's cache; the page is asked anew.
    const requests = FILES.map(
        (file) =>
            new Request(file, {cache: /\.[0-9a-f]{16}\./.test(file) ? 'default' : 'no-cache'}));
    const responses = await Promise.all(requests.map((request) => fetch(request)));
    for (const [i, response] of responses.entries()) {
      if (!response.ok) throw new Error(`${FILES[i]}: status ${response.status}`);
    }
    // A page of another version (the host changed between two requests) would mix them.
    const page = await responses[0].clone().text();
    if (!page.includes(VERSION)) throw new Error('the page is of another version');
    await Promise.all(responses.map((response, i) => cache.put(requests[i], response)));
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith('velmora-') && name !== CACHE) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  const scope = new URL(self.registration.scope);
  if (request.method !== 'GET' || url.origin !== scope.origin ||
      !url.pathname.startsWith(scope.pathname)) {
    return;
  }
  const inside = url.pathname.slice(scope.pathname.length);
  const asPage = request.mode === 'navigate' || inside === '' || inside === 'index.html';
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    // The page's parameters are the game's options: every address of the page is the one page.
    const kept = asPage ? await cache.match(new URL('./', scope).href) : await cache.match(request);
    return kept || fetch(request);
  })());
});
