// The page's service worker: keeps the page, its code and its data for the
// next visit and for playing without a connection.
//
// The build writes the version and the file list in (make web). A new build
// has a new version, so the browser installs its worker beside the old one;
// it keeps the new files in a cache of its own name and waits until the page
// that runs says it has all it needs ("take-over", once the game runs: see
// shell.html), then takes over and deletes the older caches. The page itself
// is served from the cache too, so a visit after a new build still starts the
// old one while the new one is kept; the visit after that plays the new build.
//
// Cross-promotion resources are fetched from the network first; the copy kept
// from the last answer is served when there is no network.
const VERSION = '/*page-version*/';
const FILES = /*page-cached*/[];
const CACHE = 'tiny-chefs-' + VERSION;
const PROMO = /\/crosspromo\//;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((c) => c.addAll(FILES)));
});

self.addEventListener('message', (event) => {
  if (event.data === 'take-over') self.skipWaiting();
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((n) => n.startsWith('tiny-chefs-') && n !== CACHE).map((n) => caches.delete(n))))
      .then(() => self.clients.claim()));
});

function pagePath(url) {
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return null;
  return url.pathname.slice(scope.pathname.length) || './';
}

self.addEventListener('fetch', (event) => {
  const req = event.request;
  if (req.method !== 'GET') return;
  const url = new URL(req.url);
  const path = pagePath(url);
  if (path === null) return;
  if (req.mode === 'navigate' && (path === './' || path === 'index.html')) {
    event.respondWith(caches.match('./', { cacheName: CACHE }).then((hit) => hit || fetch(req)));
  } else if (FILES.includes(path)) {
    event.respondWith(caches.match(path, { cacheName: CACHE, ignoreSearch: true }).then((hit) => hit || fetch(req)));
  } else if (PROMO.test(url.pathname)) {
    event.respondWith(
      fetch(req)
        .then((res) => {
          if (res.ok) {
            const copy = res.clone();
            event.waitUntil(caches.open(CACHE).then((c) => c.put(req, copy)));
          }
          return res;
        })
        .catch((e) => caches.match(req, { cacheName: CACHE }).then((hit) => hit || Promise.reject(e))));
  }
});
