// Brickloft's service worker: keeps one build of the page in a cache of its own, so the game starts
// and plays with no network after the first visit. A new build is a new worker (its id differs):
// it fetches its build into a new cache while the old worker goes on serving any page that runs,
// takes over once no page of the old build is open (the next visit), and then deletes the old cache.
'use strict';

var BUILD = '@BRICKLOFT_BUILD_ID@';
var CACHE = 'brickloft-@BRICKLOFT_VERSION@-' + BUILD;
var PREFIX = 'brickloft-';
// The build's files: the versioned ones are asked for with the build's id, as the page asks.
var FILES = [
  './',
  'brickloft.js?v=' + BUILD,
  'brickloft.wasm?v=' + BUILD,
  'brickloft.data?v=' + BUILD,
  'manifest.webmanifest',
  'icons/icon-192.png',
  'icons/icon-512.png',
  'icons/icon-maskable-512.png'
];

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    // Past the browser's HTTP cache: the worker must hold this build's bytes, not an older copy.
    return cache.addAll(FILES.map(function (file) { return new Request(file, { cache: 'no-cache' }); }));
  }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (name) {
      return name.indexOf(PREFIX) === 0 && name !== CACHE;
    }).map(function (name) { return caches.delete(name); }));
  }).then(function () {
    // The first visit's page, loaded before there was a worker, is served from here from now on.
    return self.clients.claim();
  }));
});

function isThePage(url) {
  var scope = new URL(self.registration.scope);
  return url.pathname === scope.pathname || url.pathname === scope.pathname + 'index.html';
}

self.addEventListener('fetch', function (event) {
  var request = event.request;
  if (request.method !== 'GET') return;
  var url = new URL(request.url);
  // Other sites (remote configuration, the promotion) go to the network as they always did.
  if (url.origin !== self.location.origin) return;
  if (request.mode === 'navigate') {
    if (!isThePage(url)) return;
    // The page whatever its query (?autoplay&seed=3 is the same page).
    event.respondWith(caches.open(CACHE).then(function (cache) {
      return cache.match('./').then(function (page) { return page || fetch(request); });
    }));
    return;
  }
  event.respondWith(caches.open(CACHE).then(function (cache) {
    return cache.match(request).then(function (hit) { return hit || fetch(request); });
  }));
});
