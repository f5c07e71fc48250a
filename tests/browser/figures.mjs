// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
// Figures of the web page: its weight (bytes transferred on a first visit), the time from the
// navigation to the first frame, and the computer's thinking at level 9 in the page as a ratio
// to the native game on the same positions (the same key scripts and seeds, so the same moves).
//
// Usage: KORVALD_PAGE_DIR=build-web KORVALD_GAME=build/korvald node figures.mjs
// Medians of several runs; the machine may be busy with other work, so read them as such.

import {spawnSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import {openBrowser, startStaticServer, waitForState} from './support.mjs';

const PAGE_DIR = process.env.KORVALD_PAGE_DIR;
const GAME = process.env.KORVALD_GAME;
const LOADS = 5;
// The computer against itself at level 9 for ten moves a side, from three seeds.
const THINKING = ['1', '2', '3'].map((seed) => ({seed, keys: '3{wait 1}1{wait 1}9{wait 6}'}));

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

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
  console.log(`level 9 in the page against the native game: median ratio ${median(ratios).toFixed(2)}`);
} finally {
  server.kill();
  fs.rmSync(scratch, {recursive: true, force: true});
}
