// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
// Figures of the web page: its weight (bytes transferred on a first visit), the time from the
// navigation to the first frame, here and over an emulated 10 Mbit/s link with 20 ms of latency
// (served plain and compressed), and the computer's thinking at level 9 in the page as a ratio
// to the native game on the same positions (the same key scripts and seeds, so the same moves).
//
// Usage: KORVALD_PAGE_DIR=build-web KORVALD_GAME=build/korvald node figures.mjs
// (KORVALD_FIGURE_LOADS=N loads each page N times, 5 unless told.)
// Medians of several runs; the machine may be busy with other work, so read them as such.

import {spawnSync} from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';

import {openBrowser, startStaticServer, waitForState} from './support.mjs';

const PAGE_DIR = process.env.KORVALD_PAGE_DIR;
const GAME = process.env.KORVALD_GAME;
const LOADS = Number(process.env.KORVALD_FIGURE_LOADS || 5);
// The computer against itself at level 9 for ten moves a side, from three seeds.
// KORVALD_FIGURES_THINKING=0 leaves it out, for the loading figures alone.
const THINKING = process.env.KORVALD_FIGURES_THINKING === '0' ? [] :
    ['1', '2', '3'].map((seed) => ({seed, keys: '3{wait 1}1{wait 1}9{wait 6}'}));

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// The page's folder served as a server that compresses does, every file gzip -9.
function startCompressingServer(directory) {
  const TYPES = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                 '.webmanifest': 'application/manifest+json', '.png': 'image/png'};
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    const file = path.join(directory, name === '/' ? 'index.html' : name);
    if (!file.startsWith(directory) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404);
      response.end();
      return;
    }
    response.writeHead(200, {'Content-Type': TYPES[path.extname(file)] ?? 'application/octet-stream',
                             'Content-Encoding': 'gzip'});
    response.end(zlib.gzipSync(fs.readFileSync(file), {level: 9}));
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(
      {server, origin: `http://127.0.0.1:${server.address().port}`})));
}

// Navigation to first frame over an emulated 10 Mbit/s link with 20 ms of latency each way.
async function slowFirstFrames(pageOrigin) {
  const frames = [];
  for (let i = 0; i < LOADS; ++i) {
    const {context, page} = await openBrowser(scratch);
    const cdp = await context.newCDPSession(page);
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions', {
      offline: false, latency: 20, downloadThroughput: 10e6 / 8, uploadThroughput: 10e6 / 8});
    await page.goto(`${pageOrigin}/`);
    await page.waitForFunction(() => window.korvald?.frames > 0, null, {polling: 10, timeout: 60000});
    frames.push(await page.evaluate(() => window.korvald.firstFrameMs));
    await context.close();
  }
  return frames;
}

const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'korvald-figures-'));
const {server, origin} = await startStaticServer(PAGE_DIR);
try {
  const transferred = async (requests) => {
    let bytes = 0;
    for (const request of requests) {
      const sizes = await request.sizes();
      bytes += sizes.responseHeadersSize + sizes.responseBodySize + sizes.requestHeadersSize;
    }
    return bytes;
  };
  const weights = [], keptWeights = [], firstFrames = [];
  for (let i = 0; i < LOADS; ++i) {
    const {context, page, requests} = await openBrowser(scratch);
    await page.goto(`${origin}/`);
    await page.waitForFunction(() => window.korvald?.frames > 0, null, {polling: 10});
    firstFrames.push(await page.evaluate(() => window.korvald.firstFrameMs));
    weights.push(await transferred([...requests]));
    // Then the service worker keeps the page's files for play offline.
    await page.evaluate(() => navigator.serviceWorker.ready);
    keptWeights.push(await transferred(requests));
    await context.close();
  }
  const files = fs.readdirSync(PAGE_DIR, {recursive: true})
                    .filter((name) => /\.(html|js|wasm|webmanifest|png)$/.test(name));
  console.log(`page weight: ${median(weights)} bytes transferred to the first frame, ${
      median(keptWeights)} once kept for play offline (${
      files.map((name) => `${name} ${fs.statSync(path.join(PAGE_DIR, name)).size}`).join(', ')})`);
  console.log(`navigation to first frame: median ${Math.round(median(firstFrames))} ms of ${LOADS} (${
      firstFrames.map(Math.round).join(', ')})`);

  const compressing = await startCompressingServer(path.resolve(PAGE_DIR));
  try {
    for (const [how, pageOrigin] of [['plain', origin], ['gzip -9', compressing.origin]]) {
      const frames = await slowFirstFrames(pageOrigin);
      console.log(`10 Mbit/s, 20 ms, served ${how}: first frame median ${
          Math.round(median(frames))} ms of ${LOADS} (${frames.map(Math.round).join(', ')})`);
    }
  } finally {
    compressing.server.close();
  }

  const ratios = [];
  for (const {seed, keys} of THINKING) {
    const out = fs.mkdtempSync(path.join(scratch, 'native-'));
    const started = process.hrtime.bigint();
    const run = spawnSync(GAME, ['--headless', '--seed', seed, '--keys', keys],
                          {env: {...process.env, XDG_DATA_HOME: out}});
    const nativeMs = Number(process.hrtime.bigint() - started) / 1e6;
    if (run.status !== 0) throw new Error(`the native game failed: ${run.stderr}`);
    const {context, page} = await openBrowser(scratch);
    await page.goto(`${origin}/?seed=${seed}&keys=${encodeURIComponent(keys)}`);
    await waitForState(page, 'ended', 600000);
    const pageMs = await page.evaluate(() => window.korvald.endedMs - window.korvald.firstFrameMs);
    await context.close();
    ratios.push(pageMs / nativeMs);
    console.log(`level 9, seed ${seed}: page ${Math.round(pageMs)} ms, native ${Math.round(nativeMs)} ms, ratio ${
        (pageMs / nativeMs).toFixed(2)}`);
  }
  if (ratios.length)
    console.log(`level 9 in the page against the native game: median ratio ${median(ratios).toFixed(2)}`);
} finally {
  server.kill();
  fs.rmSync(scratch, {recursive: true, force: true});
}
