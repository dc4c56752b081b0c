// The page's service worker: it keeps the site's files in the browser's cache, so that the
// editor loads again without a network once it has loaded once.  The files are taken into the
// cache as the worker is installed; after that every request to the site goes to the network
// first (so a published update shows at the next load) and, when that fails, to the cache.
// Browsers run service workers only on https and on the own machine (localhost, 127.0.0.1).
const cache_name = "dusklet-site";
const site_files = ["./", "index.html", "platform.js", "dusklet.js", "dusklet.wasm", "examples/dusk.koa",
                    "examples/circle.fade", "examples/sweep.fade", "examples/dissolve.fade"];

self.addEventListener("install", function (event) {
  event.waitUntil(caches.open(cache_name).then(function (cache) { return cache.addAll(site_files); })
                    .then(function () { return self.skipWaiting(); }));
});

self.addEventListener("activate", function (event) { event.waitUntil(self.clients.claim()); });

self.addEventListener("fetch", function (event) {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(fetch(request).then(function (response) {
    if (response.ok) {
      const copy = response.clone();
      caches.open(cache_name).then(function (cache) { cache.put(request, copy); });
    }
    return response;
  }).catch(function () {
    return caches.match(request, { ignoreSearch: true }).then(function (kept) { return kept || Response.error(); });
  }));
});
