// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
// Keeps the page's files, so that once the page has been opened it loads and plays with the
// network off. The cache is named after the build: a new build brings a new copy of this file,
// which fills a cache of its own and drops the old one, so the kept files are always of one build.
'use strict';

const CACHE = 'korvald-@PAGE_VERSION@';
// Each file's name and the SHA-256 of this build's copy.
const FILES = [@PAGE_FILES@];
const NAMES = FILES.map(([name]) => name);

async function sha256(response) {
  const digest = await crypto.subtle.digest('SHA-256', await response.arrayBuffer());
  return Array.from(new Uint8Array(digest), (byte) => byte.toString(16).padStart(2, '0')).join('');
}

// The copy the browser has just loaded for the page, when it is this build's, so that the first
// visit downloads nothing twice even from a server that cannot say whether a file changed;
// otherwise the server's own, never an older build's that the browser may still hold.
async function keep(cache, [name, digest]) {
  try {
    const held = await fetch(name, {cache: 'force-cache'});
    if (held.ok && await sha256(held.clone()) === digest) return cache.put(name, held);
  } catch (error) {
    // Nothing held: the server is asked below.
  }
  const fresh = await fetch(name, {cache: 'no-cache'});
  if (!fresh.ok) throw new Error(`${name}: the server answered ${fresh.status}`);
  return cache.put(name, fresh);
}

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE)
                      .then((cache) => Promise.all(FILES.map((file) => keep(cache, file))))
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
  if (!NAMES.includes(name)) return;
  event.respondWith(caches.open(CACHE)
                        .then((cache) => cache.match(name))
                        .then((kept) => kept || fetch(request)));
});
