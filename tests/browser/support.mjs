// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
// What the browser test and the figures share: a static file server and a browser that keeps to
// itself.

import {spawn} from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';

import {chromium} from 'playwright-core';

const BROWSER = process.env.KORVALD_BROWSER || '/usr/bin/chromium';
// No updates, no sign-in, no first-run pages: the browser asks nothing of other sites.
const BROWSER_FLAGS = [
  '--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync',
];
export const VIEWPORT = {width: 960, height: 768};

// python3 -m http.server on a free port of the loopback address, as a player would serve the
// page; resolves to the server's process and its origin.
export function startStaticServer(directory) {
  return new Promise((resolve, reject) => {
    const child = spawn('python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1',
                                    '--directory', directory],
                        {stdio: ['ignore', 'pipe', 'ignore']});
    let output = '';
    child.stdout.on('data', (chunk) => {
      output += chunk;
      const port = /port (\d+)/.exec(output);
      if (port) resolve({server: child, origin: `http://127.0.0.1:${port[1]}`});
    });
    child.on('exit', (code) => reject(new Error(`the static server stopped (${code})`)));
  });
}

// A fresh browser profile each time, so nothing is remembered from an earlier run: no cache,
// no saved game. Collects every request and every error of the page. `options` are the
// browser context's (viewport, hasTouch, javaScriptEnabled, ...); `preferences`, when given,
// are the profile's own settings, written before the browser starts.
export async function openBrowser(scratch, {preferences, ...options} = {}) {
  const profile = fs.mkdtempSync(path.join(scratch, 'profile-'));
  if (preferences) {
    fs.mkdirSync(path.join(profile, 'Default'));
    fs.writeFileSync(path.join(profile, 'Default', 'Preferences'), JSON.stringify(preferences));
  }
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: BROWSER, headless: true, args: BROWSER_FLAGS, viewport: VIEWPORT, ...options});
  const page = context.pages()[0] ?? await context.newPage();
  const requests = [];
  context.on('request', (request) => requests.push(request));
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  return {context, page, requests, errors};
}

export async function waitForState(page, state, timeout = 60000) {
  await page.waitForFunction((wanted) => window.korvald?.state === wanted, state,
                             {timeout, polling: 20});
}
