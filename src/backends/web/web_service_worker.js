// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
// Keeps the page's files, so that once the page has been opened it loads and plays with the
// network off. The cache is named after the build: a new build brings a new copy of this file,
// which fills a cache of its own and drops the old one, so the kept files are always of one build.
'use strict';

const CACHE = 'korvald-@PAGE_VERSION@';
const FILES = [@PAGE_FILES@];

self.addEventListener('install', (event) => {
  // Each file is asked of the server again rather than taken from the browser's own cache,
  // which may hold an older build's copy.
  const requests = FILES.map((name) => new Request(name, {cache: 'no-cache'}));
  event.waitUntil(caches.open(CACHE)
                      .then((cache) => cache.addAll(requests))
                      .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys().then((names) => Promise.all(
      names.filter((name) => name.startsWith('korvald-') && name !== CACHE)
          .map((name) => caches.delete(name)))));
});

// The page's files come from the cache; the page itself whatever its settings (?seed=...).
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return;
  let name = url.pathname.slice(scope.pathname.length);
  if (name === '' && request.mode === 'navigate') name = 'index.html';
  if (!FILES.includes(name)) return;
  event.respondWith(caches.open(CACHE)
                        .then((cache) => cache.match(name))
                        .then((kept) => kept || fetch(request)));
});
