// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
// The computer's first searched move in the web page against its later ones: the page is loaded
// fresh, the computer plays both sides in real time, and every stretch of work the game does on
// the browser's main thread is timed from within the page. A move runs from the companion panel's
// "(computer) is thinking" to the next text the panel gets; for each move the script takes the
// main-thread work in it and the longest single stretch (the page answers nothing meanwhile).
// White's first move is chosen without a search and Black's first ones come from the opening
// book, so White's moves are followed: the second is the game's first searched move.
//
//   bench/page-first-move.sh PAGE_DIR [PAGE_DIR...]
//
// Several pages (builds) take turns load by load. Environment: KORVALD_LEVELS (default "5 9"),
// KORVALD_LOADS (default 5 fresh loads a level and page), KORVALD_MOVES (default 12 of White's
// moves a load), KORVALD_BROWSER (default /usr/bin/chromium).

import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import {openBrowser, startStaticServer} from '../tests/browser/support.mjs';

const PAGE_DIRS = process.argv.slice(2);
if (PAGE_DIRS.length === 0) {
  console.error('usage: node bench/page_first_move.mjs PAGE_DIR [PAGE_DIR...]');
  process.exit(2);
}
const LEVELS = (process.env.KORVALD_LEVELS || '5 9').split(/\s+/).filter(Boolean);
const LOADS = Number(process.env.KORVALD_LOADS || 5);
const MOVES = Number(process.env.KORVALD_MOVES || 12);

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const round = (ms) => ms.toFixed(1);

// Runs in the page before its own scripts. The page records the longest stretch of work it has
// seen (window.korvald.longestWorkMs, set only when a stretch beats it): read as 0, every stretch
// beats it, so each one is logged with its end. The panel's texts mark the moves.
function listen() {
  window.benchWork = [];
  window.benchMoves = [];
  let status, watching = false;
  // The panel's script comes after the page's: it is watched from the first stretch's end,
  // long before the computer first thinks.
  const watchPanel = () => {
    watching = true;
    const show = window.KorvaldCompanion.show;
    let heading = '';
    window.KorvaldCompanion.show = function(json) {
      const text = JSON.parse(json), now = performance.now();
      const last = window.benchMoves[window.benchMoves.length - 1];
      // A move ends at the first text that differs from its first (the clock's tick tells the
      // same again), which is the move played; it starts when the panel turns to the thinking.
      if (last !== undefined && last.end === null &&
          (text.heading !== heading || text.moves.length !== last.played)) {
        last.end = now;
      }
      if (text.heading !== heading && / \(computer\) is thinking$/.test(text.heading)) {
        window.benchMoves.push({start: now, end: null, played: text.moves.length,
                                white: text.heading.startsWith('White')});
      }
      heading = text.heading;
      return show.apply(this, arguments);
    };
  };
  Object.defineProperty(window, 'korvald', {configurable: true, get: () => status, set: (value) => {
    status = value;
    Object.defineProperty(value, 'longestWorkMs', {get: () => 0, set: (ms) => {
      window.benchWork.push([performance.now() - ms, ms]);
      if (!watching) watchPanel();
    }});
  }});
}

// Each finished move's work and longest stretch: every stretch that overlaps the move counts,
// whole, towards its longest; its work is the part of the stretches within it.
function movesOf(work, moves) {
  return moves.filter((move) => move.end !== null).map(({start, end, white}) => {
    let busy = 0, longest = 0;
    for (const [from, ms] of work) {
      const to = from + ms;
      if (to <= start || from >= end) continue;
      busy += Math.min(to, end) - Math.max(from, start);
      longest = Math.max(longest, ms);
    }
    return {busy, longest, white};
  });
}

async function playOnce(origin, scratch, level) {
  const {context, page, errors} = await openBrowser(scratch);
  try {
    await page.addInitScript(listen);
    await page.goto(`${origin}/`);
    const shows = (words) => page.waitForFunction(
        (w) => (window.korvald?.text ?? '').includes(w), words, {polling: 20, timeout: 60000});
    await shows('START MENU');
    await page.keyboard.type('3');
    await shows('YOUR MONITOR');
    await page.keyboard.type('1');
    await shows('PLAYING LEVEL');
    await page.keyboard.type(level);
    // Until enough moves are played, or the game is over.
    await page.waitForFunction(
        (n) => window.benchMoves.filter((m) => m.white && m.end !== null).length >= n ||
               (window.korvald.text ?? '').includes('GAME OVER'),
        MOVES, {polling: 100, timeout: 600000});
    const {work, moves} = await page.evaluate(() => ({work: window.benchWork,
                                                       moves: window.benchMoves}));
    if (errors.length) throw new Error(`the page failed: ${errors.join('; ')}`);
    return movesOf(work, moves);
  } finally {
    await context.close();
  }
}

const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'korvald-first-move-'));
const servers = [];
try {
  for (const directory of PAGE_DIRS) servers.push(await startStaticServer(directory));
  console.log('Main-thread work of White\'s moves in the page (ms), medians over loads');
  console.log('| page | level | loads | first searched: work | its longest stretch | ' +
              'later: median work | median longest stretch | longest stretch of all |');
  console.log('|---|---|---|---|---|---|---|---|');
  for (const level of LEVELS) {
    const figures = PAGE_DIRS.map(() => ({first: [], firstLongest: [], later: [], laterLongest: []}));
    for (let load = 0; load < LOADS; ++load) {
      for (const [i, {origin}] of servers.entries()) {
        const moves = (await playOnce(origin, scratch, level)).filter((move) => move.white);
        if (moves.length < 2) throw new Error(`the game at level ${level} ended too soon`);
        const [first, ...later] = moves.slice(1);
        figures[i].first.push(first.busy);
        figures[i].firstLongest.push(first.longest);
        figures[i].later.push(...later.map((move) => move.busy));
        figures[i].laterLongest.push(...later.map((move) => move.longest));
        if (process.env.KORVALD_BENCH_VERBOSE)
          console.error(`${path.basename(PAGE_DIRS[i])} level ${level} load ${load + 1}: ` +
                        moves.map((m) => `${round(m.busy)}/${round(m.longest)}`).join(' '));
      }
    }
    for (const [i, f] of figures.entries()) {
      console.log(`| ${path.basename(PAGE_DIRS[i])} | ${level} | ${LOADS} | ${round(median(f.first))} (${
          f.first.map(round).join(', ')}) | ${round(median(f.firstLongest))} | ${
          round(median(f.later))} | ${round(median(f.laterLongest))} | ${
          round(Math.max(...f.laterLongest))} |`);
    }
  }
} finally {
  for (const {server} of servers) server.kill();
  fs.rmSync(scratch, {recursive: true, force: true});
}
