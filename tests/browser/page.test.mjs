// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
// The game's web page in a real browser: Debian's chromium, headless, loads the page from a
// plain static file server and is typed at like a player would.
//
// Environment: KORVALD_PAGE_DIR (the built page, make web), KORVALD_GAME (the native game, for
// the headless pictures), KORVALD_BROWSER (default /usr/bin/chromium), KORVALD_SCREENSHOT (where
// to keep a picture of the page after ten moves; optional), KORVALD_PHONE_SCREENSHOTS (a folder
// for the pictures of the page on a phone, upright and on its side; optional),
// KORVALD_COMPANION_SCREENSHOT (a picture of the page with its panel of keys and moves; optional).

import assert from 'node:assert/strict';
import {spawnSync} from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import {after, before, describe, test} from 'node:test';

import {VIEWPORT, openBrowser as openBrowserIn, startStaticServer, waitForState} from './support.mjs';

const PAGE_DIR = process.env.KORVALD_PAGE_DIR;
const GAME = process.env.KORVALD_GAME;
const SCREENSHOT = process.env.KORVALD_SCREENSHOT;
const SCREEN_WIDTH = 320, SCREEN_HEIGHT = 200;
const COLOUR = {black: 0, cyan: 1, magenta: 2, white: 3};

let server, origin, scratch;

before(async () => {
  assert.ok(PAGE_DIR && fs.existsSync(path.join(PAGE_DIR, 'index.html')),
            'KORVALD_PAGE_DIR must hold the built page (make web)');
  scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'korvald-browser-'));
  ({server, origin} = await startStaticServer(PAGE_DIR));
});

after(() => {
  server?.kill();
  if (scratch) fs.rmSync(scratch, {recursive: true, force: true});
});

const openBrowser = (options) => openBrowserIn(scratch, options);

// Waits until the screen's text grid passes the check; gives the grid.
async function waitForText(page, check, timeout = 60000) {
  const started = Date.now();
  for (;;) {
    let text = '';
    try {
      text = await page.evaluate(() => window.korvald?.text ?? '');
    } catch (error) {
      // A reload the page started itself (Play again) replaces the page under the poll.
      if (!/context was destroyed|navigat/i.test(String(error))) throw error;
    }
    if (check(text.split('\n'))) return text.split('\n');
    if (Date.now() - started > timeout)
      throw new Error(`the screen never showed what was awaited; it shows:\n${text}`);
    await page.waitForTimeout(20);
  }
}

// Text of one row (counted from 1) of the grid.
const row = (lines, number) => lines[number - 1] ?? '';

// The screen the game drew, one colour number (0 to 3) per pixel, read back from the page.
async function screenColours(page) {
  return page.evaluate(({width, height}) => {
    const palette = ['0,0,0', '85,255,255', '255,85,255', '255,255,255'];
    const data = window.korvald.frame.getContext('2d').getImageData(0, 0, width, height).data;
    const colours = [];
    for (let i = 0; i < data.length; i += 4)
      colours.push(palette.indexOf(`${data[i]},${data[i + 1]},${data[i + 2]}`));
    return colours;
  }, {width: SCREEN_WIDTH, height: SCREEN_HEIGHT});
}

// A PNG file's pixels as colour numbers, decoded by the browser itself.
async function pngColours(page, file) {
  const base64 = fs.readFileSync(file).toString('base64');
  return page.evaluate(async ({base64, width, height}) => {
    const palette = ['0,0,0', '85,255,255', '255,85,255', '255,255,255'];
    const blob = await (await fetch(`data:image/png;base64,${base64}`)).blob();
    const bitmap =
        await createImageBitmap(blob, {colorSpaceConversion: 'none', premultiplyAlpha: 'none'});
    const canvas = new OffscreenCanvas(width, height);
    const context = canvas.getContext('2d');
    context.drawImage(bitmap, 0, 0);
    const data = context.getImageData(0, 0, width, height).data;
    const colours = [];
    for (let i = 0; i < data.length; i += 4)
      colours.push(palette.indexOf(`${data[i]},${data[i + 1]},${data[i + 2]}`));
    return colours;
  }, {base64, width: SCREEN_WIDTH, height: SCREEN_HEIGHT});
}

function firstDifference(actual, expected) {
  const at = actual.findIndex((colour, i) => colour !== expected[i]);
  if (at < 0) return null;
  const count = actual.filter((colour, i) => colour !== expected[i]).length;
  return `${count} pixels differ, the first at x ${at % SCREEN_WIDTH}, y ${
      Math.floor(at / SCREEN_WIDTH)}`;
}

// The native game, headless, with a player's folder of its own: its final screen and text.
function headlessRun(seed, keys) {
  const out = fs.mkdtempSync(path.join(scratch, 'headless-'));
  const result = spawnSync(
      GAME,
      ['--headless', '--seed', String(seed), '--keys', keys, '--screenshot',
       path.join(out, 'screen.png'), '--text', path.join(out, 'screen.txt')],
      {env: {...process.env, XDG_DATA_HOME: out}, timeout: 120000});
  assert.equal(result.status, 0, `the headless game failed: ${result.stderr}`);
  return {png: path.join(out, 'screen.png'), text: fs.readFileSync(path.join(out, 'screen.txt'), 'utf8')};
}

// Colour numbers of the board's part of the screen (frame included).
function boardPart(colours) {
  const part = [];
  for (let y = 2; y <= 150; ++y) part.push(...colours.slice(y * SCREEN_WIDTH + 61, y * SCREEN_WIDTH + 260));
  return part;
}

// ---------------------------------------------------------------------------------------------

// The same keys and seed as a headless run must end on the same screen, pixel for pixel: the
// page builds the same game from the same source with another compiler, and draws its screen
// through the browser's canvas.
const SCRIPTS = [
  {name: 'the computer against itself at level 2, on the monochrome monitor, to the end',
   seed: 7, keys: '3{wait 1}2{wait 1}2{wait 30}'},
  {name: 'two persons, Black at the bottom; Escape brings the game-over prompt',
   seed: 3, keys: '4{wait 6}e2e4{wait 3}e7e5{wait 3}{esc}{wait 1}'},
  {name: 'a set-up position that the computer mates in one',
   seed: 5,
   keys: '5{wait 1}WR       ' + '        '.repeat(4) + ' WP    BP wkWP    BPbk WP    BPBR' +
       '{wait 1}W{wait 1}2{wait 10}'},
  {name: 'a game saved with M, ended, and resumed with 6 in the same run',
   seed: 11,
   keys: '1{wait 1}1{wait 1}2{wait 6}e2e4{wait 10}g1f3{wait 10}M{wait 2}{esc}{wait 1}y{wait 3}' +
       '6{wait 8}f1c4{wait 10}'},
  {name: 'the computer against itself at level 5, on the colour monitor',
   seed: 9, keys: '3{wait 1}1{wait 1}5{wait 10}'},
];

describe('a key script', {timeout: 600000}, () => {
  for (const script of SCRIPTS) {
    test(`draws what the headless game draws: ${script.name}`, async () => {
      assert.ok(GAME && fs.existsSync(GAME), 'KORVALD_GAME must name the native game');
      const expected = headlessRun(script.seed, script.keys);
      const {context, page, errors} = await openBrowser();
      try {
        await page.goto(`${origin}/?seed=${script.seed}&keys=${encodeURIComponent(script.keys)}`);
        await waitForState(page, 'ended', 300000);
        assert.deepEqual(errors, []);
        assert.equal(await page.evaluate(() => window.korvald.text), expected.text);
        const difference = firstDifference(await screenColours(page), await pngColours(page, expected.png));
        assert.equal(difference, null, difference ?? '');
        // A scripted run has a player's folder of its own and leaves the browser's alone.
        assert.equal(await page.evaluate(() => Object.keys(localStorage).length), 0);
      } finally {
        await context.close();
      }
    });
  }
});

describe('the page', {timeout: 120000}, () => {
  test('shows the screen crisp, at 4:3, filling the tab above a line of help, and asks nothing of other sites',
       async () => {
    const {context, page, requests, errors} = await openBrowser();
    try {
      await page.goto(`${origin}/`);
      await waitForText(page, (lines) => lines.some((line) => line.includes('START MENU')));
      const canvas = await page.evaluate(() => {
        const element = document.getElementById('screen');
        const box = element.getBoundingClientRect();
        const help = document.getElementById('help').getBoundingClientRect();
        const controls = document.getElementById('controls').getBoundingClientRect();
        return {width: element.width, height: element.height, boxWidth: box.width,
                boxBottom: box.bottom, helpTop: help.top, helpBottom: help.bottom,
                controlsTop: controls.top, controlsBottom: controls.bottom,
                helpText: document.getElementById('help').textContent,
                keypadShown: !document.getElementById('keypad').hidden};
      });
      assert.equal(canvas.width * 3, canvas.height * 4, 'the picture is 4:3');
      // Without a touch screen the key pad waits behind its button.
      assert.equal(canvas.keypadShown, false);
      const lineTop = Math.min(canvas.helpTop, canvas.controlsTop);
      assert.ok(Math.abs(canvas.boxWidth - VIEWPORT.width) < 1 || lineTop - canvas.boxBottom < 6,
                `the picture fills the tab above the help line (${canvas.width} by ${canvas.height})`);
      assert.ok(canvas.helpTop >= canvas.boxBottom - 1 && canvas.helpBottom <= VIEWPORT.height + 1 &&
                    canvas.controlsBottom <= VIEWPORT.height + 1,
                'the help line and the buttons stand under the picture, within the tab');
      assert.match(canvas.helpText, /Esc/);
      assert.match(canvas.helpText, /save/);

      // Every screen pixel's centre on the canvas has the pixel's own colour: no blur between
      // pixels, and every row as high as the next.
      const frame = await screenColours(page);
      const shown = await page.evaluate(({width, height}) => {
        const palette = ['0,0,0', '85,255,255', '255,85,255', '255,255,255'];
        const element = document.getElementById('screen');
        const data = element.getContext('2d').getImageData(0, 0, element.width, element.height).data;
        const colours = [];
        for (let y = 0; y < height; ++y)
          for (let x = 0; x < width; ++x) {
            const cx = Math.floor((x + 0.5) * element.width / width);
            const cy = Math.floor((y + 0.5) * element.height / height);
            const i = 4 * (cy * element.width + cx);
            colours.push(palette.indexOf(`${data[i]},${data[i + 1]},${data[i + 2]}`));
          }
        return colours;
      }, {width: SCREEN_WIDTH, height: SCREEN_HEIGHT});
      const difference = firstDifference(shown, frame);
      assert.equal(difference, null, difference ?? '');

      assert.deepEqual(errors, []);
      const elsewhere = requests.map((request) => request.url())
                            .filter((url) => /^(https?|wss?):/.test(url) && !url.startsWith(`${origin}/`));
      assert.deepEqual(elsewhere, [], 'the page asks nothing of other sites');
    } finally {
      await context.close();
    }
  });
});

const UNUSABLE_ADDRESSES = [
  {settings: '?seed=12x', says: /seed/},
  {settings: '?seed=4294967296', says: /seed/},
  {settings: `?keys=${encodeURIComponent('1{wait}')}`, says: /keys/},
];

describe('an address the page cannot use', {timeout: 120000}, () => {
  for (const {settings, says} of UNUSABLE_ADDRESSES) {
    test(`says why and starts no game: ${settings}`, async () => {
      const {context, page, errors} = await openBrowser();
      try {
        await page.goto(`${origin}/${settings}`);
        await waitForState(page, 'ended');
        assert.match(await page.locator('#help').textContent(), says);
        assert.equal(await page.evaluate(() => window.korvald.frames), 0);
        assert.deepEqual(errors, []);
      } finally {
        await context.close();
      }
    });
  }
});

// ---------------------------------------------------------------------------------------------
// Playing as a person does: real key presses, in real time.

// Where square (file, rank) lies on the screen with White at the bottom: its inner part, clear
// of the edges it shares with its neighbours.
function squareInside(file, rank) {
  const x = 24 * file + 40, y = 166 - 18 * rank;
  return {left: x + 2, right: x + 22, top: y - 16, bottom: y - 2};
}

// Which side's piece stands on each square, read from the screen: on the colour monitor the
// squares are cyan and magenta, White's figures mostly white and Black's mostly black.
function occupancy(colours) {
  const sides = {};
  for (let file = 1; file <= 8; ++file)
    for (let rank = 1; rank <= 8; ++rank) {
      const inside = squareInside(file, rank);
      let white = 0, black = 0;
      for (let y = inside.top; y <= inside.bottom; ++y)
        for (let x = inside.left; x <= inside.right; ++x) {
          const colour = colours[y * SCREEN_WIDTH + x];
          if (colour === COLOUR.white) ++white;
          if (colour === COLOUR.black) ++black;
        }
      const name = 'abcdefgh'[file - 1] + rank;
      sides[name] = white + black < 12 ? null : white > black ? 'white' : 'black';
    }
  return sides;
}

// A sound plan for White, then every other move from a square of White's to one that is not.
const PREFERRED_MOVES = ['e2e4', 'g1f3', 'f1e2', 'h1e1', 'd2d3', 'b1c3', 'c1e3', 'a2a3', 'h2h3',
                         'd1d2', 'a1b1', 'b2b3', 'g2g3', 'f1c4', 'c1d2', 'b1d2'];

function candidateMoves(sides) {
  const squares = Object.keys(sides);
  const own = squares.filter((square) => sides[square] === 'white');
  const open = squares.filter((square) => sides[square] !== 'white');
  const distance = (a, b) => Math.max(Math.abs(a.charCodeAt(0) - b.charCodeAt(0)),
                                      Math.abs(Number(a[1]) - Number(b[1])));
  const others = own.flatMap((from) => open.map((to) => from + to))
                     .sort((a, b) => distance(a.slice(0, 2), a.slice(2)) -
                                     distance(b.slice(0, 2), b.slice(2)));
  const preferred = PREFERRED_MOVES.filter((move) => sides[move.slice(0, 2)] === 'white' &&
                                                     sides[move.slice(2)] !== 'white');
  return [...new Set([...preferred, ...others])];
}

const whitesTurn = (lines) => row(lines, 23).includes("WHITE'S MOVE");
const blacksTurn = (lines) => row(lines, 23).includes("BLACK'S MOVE");
const gameOver = (lines) => row(lines, 22).includes('GAME OVER');

// Types White's moves until the game takes one; the move taken. A move is judged only once the
// game has dealt with all four of its keys: played (the panel says so, or Black is to move) or
// refused (the panel says so). A busy machine may take its time over the keys; the next move is
// never typed into the last.
async function playWhiteMove(page) {
  const sides = occupancy(await screenColours(page));
  for (const move of candidateMoves(sides)) {
    const eventsBefore = await page.evaluate(
        () => Number(document.getElementById('companion-event').dataset.number ?? 0));
    await page.keyboard.type(move);
    const outcome = await (await page.waitForFunction(({eventsBefore, refused}) => {
      const lines = (window.korvald?.text ?? '').split('\n');
      if ((lines[21] ?? '').includes('GAME OVER')) return 'over';
      if ((lines[22] ?? '').includes("BLACK'S MOVE")) return 'taken';
      const event = document.getElementById('companion-event');
      if (Number(event.dataset.number ?? 0) <= eventsBefore) return null;
      return event.textContent === refused ? 'refused'
           : event.textContent.startsWith('White played') ? 'taken' : null;
    }, {eventsBefore, refused: `${move.toUpperCase()} is not a legal move`},
       {timeout: 60000, polling: 20})).jsonValue();
    assert.notEqual(outcome, 'over', 'the game ended while White was to move');
    if (outcome === 'taken') return move;
  }
  throw new Error('White has no move the game takes');
}

// The number under "Move #" (the rank label 1 stands on the same row).
const moveNumber = (lines) => Number(row(lines, 18).slice(33).trim());

describe('a game against the computer at level 2', {timeout: 600000}, () => {
  let browser;
  before(async () => {
    browser = await openBrowser();
  });
  after(async () => {
    await browser?.context.close();
  });

  test('ten moves, each answered', async () => {
    const {page, errors} = browser;
    await page.goto(`${origin}/`);
    await waitForText(page, (lines) => lines.some((line) => line.includes('START MENU')));
    // Browsers let a page sound only once the player has pressed something.
    assert.equal(await page.evaluate(() => window.korvald.sound), false);
    await page.keyboard.type('1');  // you play White
    await waitForText(page, (lines) => lines.some((line) => line.includes('YOUR MONITOR')));
    await page.keyboard.type('1');  // colour monitor
    await waitForText(page, (lines) => lines.some((line) => line.includes('PLAYING LEVEL')));
    await page.keyboard.type('2');  // level 2
    await waitForText(page, (lines) => row(lines, 23).includes("WHITE'S MOVE"));
    // The first key let the page sound: a chirp for every square of the board as it was drawn.
    assert.equal(await page.evaluate(() => window.korvald.sound), true);
    assert.ok(await page.evaluate(() => window.korvald.tones) >= 64);
    // Through the window's small speaker: 12 dB down an octave below its bass corner, 3 dB down
    // at each corner, the band between as it was. Each figure is the page's own filters'.
    const speakerDb = await page.evaluate(() => {
      const hertz = new Float32Array([60, 120, 1000, 4500]);
      const total = [0, 0, 0, 0];
      for (const filter of KorvaldPage.speakerFilters) {
        const magnitude = new Float32Array(hertz.length), phase = new Float32Array(hertz.length);
        filter.getFrequencyResponse(hertz, magnitude, phase);
        magnitude.forEach((m, i) => { total[i] += 20 * Math.log10(m); });
      }
      return total;
    });
    [-12.30, -3.01, 0, -3.01].forEach((expected, i) =>
        assert.ok(Math.abs(speakerDb[i] - expected) < 0.2, `the speaker gives ${speakerDb}`));
    for (let move = 1; move <= 10; ++move) {
      await playWhiteMove(page);
      const lines = await waitForText(page, (lines) =>
          gameOver(lines) || (row(lines, 23).includes("WHITE'S MOVE") && moveNumber(lines) === move + 1));
      assert.ok(!gameOver(lines), `the game ended after White's move ${move}`);
    }
    if (SCREENSHOT) await page.screenshot({path: SCREENSHOT});
    assert.deepEqual(errors, []);
  });

  test('saved with M, resumed with 6 after a reload, shows the same board', async () => {
    const {page, errors} = browser;
    const before = await screenColours(page);
    const beforeLines = (await page.evaluate(() => window.korvald.text)).split('\n');
    await page.keyboard.type('M');
    await page.waitForFunction(() => localStorage.getItem('korvald:KORVALD.GAM') !== null,
                               null, {timeout: 10000});
    await page.reload();
    await waitForText(page, (lines) => lines.some((line) => line.includes('START MENU')));
    await page.keyboard.type('6');
    const lines = await waitForText(page, (lines) => row(lines, 23).includes("WHITE'S MOVE") &&
                                                       moveNumber(lines) === moveNumber(beforeLines));
    // The replay draws square by square; the board is whole once White is asked to move.
    assert.equal(moveNumber(lines), 11);
    const difference = firstDifference(boardPart(await screenColours(page)), boardPart(before));
    assert.equal(difference, null, difference ?? '');
    assert.deepEqual(errors, []);
  });
});

// ---------------------------------------------------------------------------------------------

// The set-up answers for a position given by the piece part of a FEN: every square from A1 to
// A8, then B1 and on to H8, a colour and a piece letter, or the space bar.
function setUpKeys(placement) {
  const board = {};
  placement.split('/').forEach((rankText, index) => {
    let file = 1;
    for (const c of rankText) {
      if (/\d/.test(c)) {
        file += Number(c);
      } else {
        board[`${file},${8 - index}`] = (c === c.toUpperCase() ? 'W' : 'B') + c.toUpperCase();
        ++file;
      }
    }
  });
  let keys = '';
  for (let file = 1; file <= 8; ++file)
    for (let rank = 1; rank <= 8; ++rank) keys += board[`${file},${rank}`] ?? ' ';
  return keys;
}

describe('Escape while the computer thinks at level 9', {timeout: 180000}, () => {
  test('ends the game before the computer has moved', async () => {
    const {context, page, errors} = await openBrowser();
    try {
      await page.goto(`${origin}/`);
      await waitForText(page, (lines) => lines.some((line) => line.includes('START MENU')));
      // A crowded board where nearly every piece can take or give check, so the computer,
      // playing White, thinks for seconds: long enough that Escape is heard before it moves
      // however fast the search becomes.
      await page.keyboard.type('5');
      await waitForText(page, (lines) => lines.some((line) => line.includes('SET UP A POSITION')));
      for (const key of setUpKeys('6k1/1p1p1R2/2P1q1PB/nRrpBp1p/2P1P1PN/4Nb1r/3Q2n1/3b2K1')) {
        await page.keyboard.press(key === ' ' ? 'Space' : key);
      }
      await page.keyboard.type('W');
      await waitForText(page, (lines) => lines.some((line) => line.includes('LEVEL?')));
      await page.evaluate(() => { window.korvald.longestWorkMs = 0; });
      await page.keyboard.type('9');
      // The board is drawn; White's turn begins and the computer thinks.
      // The board is read in the page the moment the turn shows, and Escape follows at once.
      const thinking = await (await page.waitForFunction(({width, height}) => {
        const lines = window.korvald.text.split('\n');
        if (!(lines[22] ?? '').includes("WHITE'S MOVE")) return null;
        const palette = ['0,0,0', '85,255,255', '255,85,255', '255,255,255'];
        const data = window.korvald.frame.getContext('2d').getImageData(0, 0, width, height).data;
        const colours = [];
        for (let i = 0; i < data.length; i += 4)
          colours.push(palette.indexOf(`${data[i]},${data[i + 1]},${data[i + 2]}`));
        return colours;
      }, {width: SCREEN_WIDTH, height: SCREEN_HEIGHT}, {timeout: 30000, polling: 5})).jsonValue();
      const pressed = Date.now();
      await page.keyboard.press('Escape');
      const lines = await waitForText(page, gameOver, 10000);
      const heardAfterMs = Date.now() - pressed;
      assert.ok(row(lines, 22).includes('Like another?'));
      // The thinking was abandoned: the board is as it stood when the computer began.
      const difference = firstDifference(boardPart(await screenColours(page)), boardPart(thinking));
      assert.equal(difference, null, `the computer moved before Escape was heard: ${difference}`);
      const longestWorkMs = await page.evaluate(() => window.korvald.longestWorkMs);
      console.log(`# Escape heard after ${heardAfterMs} ms; drawing and thinking held the page ` +
                  `for at most ${Math.round(longestWorkMs)} ms at a time`);
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  });
});

// ---------------------------------------------------------------------------------------------
// Before the first screen, a line over the picture says what is happening.

// A copy of the built page with one file left out, on a static server of its own.
function servePageWithout(missing) {
  const folder = fs.mkdtempSync(path.join(scratch, 'page-'));
  fs.cpSync(PAGE_DIR, folder, {recursive: true});
  fs.rmSync(path.join(folder, missing));
  return startStaticServer(folder);
}

const statusLine = async (page) => ({text: await page.locator('#status').textContent(),
                                     visible: await page.locator('#status').isVisible()});

describe('the line over the picture', {timeout: 120000}, () => {
  test('says the game is loading until its first screen, then gives way to it', async () => {
    const {context, page, errors} = await openBrowser();
    try {
      let release;
      const held = new Promise((resolve) => { release = resolve; });
      await page.route('**/korvald.wasm', async (route) => {
        await held;
        await route.continue();
      });
      await page.goto(`${origin}/`);
      const loading = await statusLine(page);
      assert.match(loading.text, /Loading/);
      assert.ok(loading.visible);
      release();
      await waitForText(page, (lines) => lines.some((line) => line.includes('START MENU')));
      assert.equal((await statusLine(page)).visible, false);
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  });

  test('opened as a file, says to serve the folder over http, and how', async () => {
    const {context, page, errors} = await openBrowser();
    try {
      await page.goto(`file://${path.resolve(PAGE_DIR)}/index.html`);
      await waitForState(page, 'failed');
      const said = await statusLine(page);
      assert.ok(said.visible);
      assert.match(said.text, /serve this folder over http/i);
      assert.match(said.text, /python3 -m http\.server 8000/);
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  });

  for (const missing of ['korvald.js', 'korvald.wasm']) {
    test(`names ${missing} when it cannot be downloaded, and promises nothing of a reload`, async () => {
      const {server: own, origin: ownOrigin} = await servePageWithout(missing);
      const {context, page} = await openBrowser();
      try {
        await page.goto(`${ownOrigin}/`);
        await waitForState(page, 'failed');
        const said = await statusLine(page);
        assert.ok(said.visible);
        assert.ok(said.text.includes(`${missing} could not be downloaded`), said.text);
        assert.match(said.text, /404/);
        assert.doesNotMatch(said.text, /reload/i);
      } finally {
        await context.close();
        own.kill();
      }
    });
  }

  test('with JavaScript off, says that the game needs it', async () => {
    const {context, page} = await openBrowser({javaScriptEnabled: false});
    try {
      await page.goto(`${origin}/`);
      const noscript = page.locator('#status-noscript');
      assert.ok(await noscript.isVisible());
      assert.match(await noscript.textContent(), /JavaScript/);
      assert.equal(await page.locator('#status').isVisible(), false);
    } finally {
      await context.close();
    }
  });
});

// ---------------------------------------------------------------------------------------------
// A phone: no keyboard, a touch screen, and the key pad.

const PHONE = {portrait: {width: 390, height: 844}, landscape: {width: 844, height: 390}};
const PHONE_SCREENSHOTS = process.env.KORVALD_PHONE_SCREENSHOTS;

const openPhone = (orientation) =>
    openBrowser({viewport: PHONE[orientation], hasTouch: true, isMobile: true, deviceScaleFactor: 2});

// Taps keys of the pad, each by its name ("E", "2", "Esc end (Escape)", "Space").
async function tapKeys(page, ...names) {
  for (const name of names) await page.getByRole('button', {name, exact: true}).tap();
}

// Where the middle of a square is drawn, in the page, for either orientation of the board.
async function squareOnPage(page, square, whiteAtBottom) {
  const file = square.charCodeAt(0) - 96, rank = Number(square[1]);
  const x = whiteAtBottom ? 24 * file + 40 + 12 : 256 - 24 * file + 12;
  const y = whiteAtBottom ? 166 - 18 * rank - 9 : 18 * rank + 4 - 9;
  const box = await page.locator('#screen').boundingBox();
  return {x: box.x + x * box.width / SCREEN_WIDTH, y: box.y + y * box.height / SCREEN_HEIGHT};
}

async function tapSquare(page, square, whiteAtBottom) {
  const {x, y} = await squareOnPage(page, square, whiteAtBottom);
  await page.touchscreen.tap(x, y);
}

// Where the picture and every key of the pad stand, and whether the page scrolls.
function layoutOf(page) {
  return page.evaluate(() => {
    const box = (element) => {
      const r = element.getBoundingClientRect();
      return {left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width, height: r.height};
    };
    const root = document.documentElement;
    return {screen: box(document.getElementById('screen')),
            keys: [...document.querySelectorAll('#keys button')].map((key) => ({
              name: key.getAttribute('aria-label') ?? key.firstChild.textContent, ...box(key)})),
            scrolls: root.scrollWidth > innerWidth || root.scrollHeight > innerHeight};
  });
}

const overlap = (a, b) => a.left < b.right - 0.5 && b.left < a.right - 0.5 && a.top < b.bottom - 0.5 &&
                          b.top < a.bottom - 0.5;

// Every key the game takes: files, ranks and level digits, the commands, the answers and the
// set-up's and the promotion's letters.
const PAD_KEYS = [...'ABCDEFGH', ...'1234567890', '+', '\u2212 level', 'S', 'X', 'M',
                  'Esc end (Escape)', 'Y', 'N', 'W', 'K', 'Q', 'R', 'P', 'Space'];

describe('on a phone', {timeout: 300000}, () => {
  for (const orientation of Object.keys(PHONE)) {
    test(`in ${orientation}, menu, monitor, level and a move by taps alone; the picture as ` +
         'large as the screen allows, nothing scrolled', async () => {
      const {context, page, errors} = await openPhone(orientation);
      try {
        await page.goto(`${origin}/`);
        await waitForText(page, (lines) => lines.some((line) => line.includes('START MENU')));
        const layout = await layoutOf(page);
        assert.equal(layout.scrolls, false, 'the page scrolls');
        assert.deepEqual(layout.keys.map((key) => key.name).sort(), [...PAD_KEYS].sort());
        const {width, height} = PHONE[orientation];
        for (const key of layout.keys) {
          assert.ok(key.left >= 0 && key.top >= 0 && key.right <= width && key.bottom <= height,
                    `key ${key.name} is off the screen`);
          assert.ok(key.width >= 40 && key.height >= 40, `key ${key.name} is too small to tap`);
          assert.ok(!overlap(key, layout.screen), `key ${key.name} covers the picture`);
        }
        assert.ok(orientation === 'portrait' ? layout.screen.width >= width - 1
                                             : layout.screen.height >= 0.95 * height,
                  `the picture is small: ${layout.screen.width} by ${layout.screen.height}`);

        await tapKeys(page, '1');  // you play White
        await waitForText(page, (lines) => lines.some((line) => line.includes('YOUR MONITOR')));
        await tapKeys(page, '1');  // colour monitor
        await waitForText(page, (lines) => lines.some((line) => line.includes('PLAYING LEVEL')));
        await tapKeys(page, '2');
        await waitForText(page, (lines) => row(lines, 23).includes("WHITE'S MOVE"));
        await tapKeys(page, 'E', '2', 'E', '4');
        await waitForText(page, (lines) => row(lines, 23).includes("BLACK'S MOVE"));
        await waitForText(page, (lines) => whitesTurn(lines) && moveNumber(lines) === 2);
        assert.equal(occupancy(await screenColours(page)).e4, 'white');
        if (PHONE_SCREENSHOTS)
          await page.screenshot({path: path.join(PHONE_SCREENSHOTS, `page-phone-${orientation}.png`)});
        assert.deepEqual(errors, []);
      } finally {
        await context.close();
      }
    });
  }

  const BOARDS = [
    {name: 'White at the bottom, where the computer plays Black', menu: ['1', '1', '0'],
     whiteAtBottom: true},
    {name: 'Black at the bottom, where two persons play', menu: ['4'], whiteAtBottom: false},
  ];
  for (const {name, menu, whiteAtBottom} of BOARDS) {
    test(`a square tapped on the board types its file and rank, ${name}; at the game-over ` +
         'prompt it types nothing', async () => {
      const {context, page, errors} = await openPhone('portrait');
      try {
        await page.goto(`${origin}/`);
        await waitForText(page, (lines) => lines.some((line) => line.includes('START MENU')));
        for (const key of menu) {
          const before = await page.evaluate(() => window.korvald.text);
          await tapKeys(page, key);
          await waitForText(page, (lines) => lines.join('\n') !== before);
        }
        await waitForText(page, (lines) => row(lines, 23).includes("WHITE'S MOVE"));
        await tapSquare(page, 'e2', whiteAtBottom);
        await waitForText(page, (lines) => row(lines, 22).slice(17, 20) === 'E2-');
        await tapSquare(page, 'e4', whiteAtBottom);
        await waitForText(page, (lines) => row(lines, 23).includes("BLACK'S MOVE"));

        if (!whiteAtBottom) {
          await tapKeys(page, 'Esc end (Escape)');
          await waitForText(page, gameOver);
          // "Y" or "1" would start anew and any other key would end the game: a stray tap on the
          // board must not answer.
          await tapSquare(page, 'a1', whiteAtBottom);
          await page.waitForTimeout(500);
          assert.equal(await page.evaluate(() => window.korvald.state), 'running');
          assert.ok(gameOver(await waitForText(page, gameOver)));
        }
        assert.deepEqual(errors, []);
      } finally {
        await context.close();
      }
    });
  }
});

// ---------------------------------------------------------------------------------------------
// Saves the browser does not keep, and two tabs.

const SAVED_GAME = 'korvald:KORVALD.GAM';

// A two-person game (no questions before the board) with White to move.
async function startTwoPersonGame(page) {
  await waitForText(page, (lines) => lines.some((line) => line.includes('START MENU')));
  await page.keyboard.type('4');
  await waitForText(page, whitesTurn);
}

async function playMoves(page, ...moves) {
  for (const move of moves) {
    const waitingFor = whitesTurn(await waitForText(page, () => true)) ? blacksTurn : whitesTurn;
    await page.keyboard.type(move);
    await waitForText(page, waitingFor);
  }
}

// Fills the page's storage until it takes nothing more.
function fillStorage(page) {
  return page.evaluate(() => {
    let count = 0;
    for (let size = 1 << 22; size >= 1;) {
      try {
        localStorage.setItem(`filler-${count}`, 'x'.repeat(size));
        ++count;
      } catch (error) {
        size >>= 1;
      }
    }
  });
}

// Each case makes the storage refuse the save; `before` gives what `after` checks.
const REFUSED_STORAGE = [
  {name: 'full',
   async before(page) {
     // A good save first: the refused one must leave it as it was.
     await page.keyboard.type('M');
     await page.waitForFunction((key) => localStorage.getItem(key) !== null, SAVED_GAME);
     const kept = await page.evaluate((key) => localStorage.getItem(key), SAVED_GAME);
     await fillStorage(page);
     return kept;
   },
   async after(page, kept) {
     assert.equal(await page.evaluate((key) => localStorage.getItem(key), SAVED_GAME), kept);
   }},
  // Site data blocked for every site, as a player may set the browser.
  {name: 'blocked', preferences: {profile: {default_content_setting_values: {cookies: 2}}},
   async before(page) {
     assert.equal(await page.evaluate(() => {
       try {
         return typeof window.localStorage;
       } catch (error) {
         return error.name;
       }
     }), 'SecurityError');
   },
   async after() {}},
];

describe('a save the browser refuses', {timeout: 180000}, () => {
  for (const storage of REFUSED_STORAGE) {
    test(`with storage ${storage.name}, M shows the game's own note that it was not saved`, async () => {
      const {context, page, errors} = await openBrowser({preferences: storage.preferences});
      try {
        await page.goto(`${origin}/`);
        await startTwoPersonGame(page);
        const kept = await storage.before(page);
        await playMoves(page, 'e2e4', 'e7e5', 'g1f3', 'b8c6');
        await page.keyboard.type('M');
        await waitForText(page, (lines) => row(lines, 24).includes('Game not saved'), 10000);
        await storage.after(page, kept);
        assert.deepEqual(errors, []);
      } finally {
        await context.close();
      }
    });
  }
});

describe('two tabs of the page', {timeout: 240000}, () => {
  test('a tab resumes the save another tab kept after it, and its own later save replaces that one',
       async () => {
    const {context, page: first, errors} = await openBrowser();
    try {
      await first.goto(`${origin}/`);
      await startTwoPersonGame(first);
      await playMoves(first, 'e2e4');
      await first.keyboard.type('M');
      await first.waitForFunction((key) => localStorage.getItem(key) !== null, SAVED_GAME);

      // A second tab resumes that game, plays on and saves: the newest save is the second tab's.
      const second = await context.newPage();
      second.on('pageerror', (error) => errors.push(error.message));
      await second.goto(`${origin}/`);
      await waitForText(second, (lines) => lines.some((line) => line.includes('START MENU')));
      await second.keyboard.type('6');
      await waitForText(second, blacksTurn);
      await playMoves(second, 'e7e5', 'g1f3');
      const firstSave = await second.evaluate((key) => localStorage.getItem(key), SAVED_GAME);
      await second.keyboard.type('M');
      await second.waitForFunction(({key, old}) => localStorage.getItem(key) !== old,
                                   {key: SAVED_GAME, old: firstSave});
      const secondBoard = boardPart(await screenColours(second));

      // The first tab, open all along, ends its game and resumes: the second tab's game.
      await first.bringToFront();
      await first.keyboard.press('Escape');
      await waitForText(first, gameOver);
      await first.keyboard.type('y');
      await waitForText(first, (lines) => lines.some((line) => line.includes('START MENU')));
      await first.keyboard.type('6');
      await waitForText(first, blacksTurn);
      const difference = firstDifference(boardPart(await screenColours(first)), secondBoard);
      assert.equal(difference, null, `the first tab resumed another game: ${difference}`);

      // Its own save later replaces the second tab's: it is the newer game.
      await playMoves(first, 'b8c6');
      await first.keyboard.type('M');
      await first.waitForFunction((key) => / 2836 /.test(localStorage.getItem(key)), SAVED_GAME);
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  });
});

// ---------------------------------------------------------------------------------------------
// Installed, offline, and the page's own keys and buttons.

describe('the page kept by the browser', {timeout: 180000}, () => {
  test('after one visit, loads and plays with the network off', async () => {
    const {server: own, origin: ownOrigin} = await startStaticServer(PAGE_DIR);
    const {context, page, errors} = await openBrowser();
    try {
      await page.goto(`${ownOrigin}/`);
      await waitForText(page, (lines) => lines.some((line) => line.includes('START MENU')));
      // The files are kept once the service worker is active.
      await page.evaluate(() => navigator.serviceWorker.ready);
      own.kill();
      await context.setOffline(true);
      await page.reload();
      await startTwoPersonGame(page);
      await playMoves(page, 'e2e4');
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
      own.kill();
    }
  });

  test('is installable, with the game\'s icon in the tab', async () => {
    const {context, page, errors} = await openBrowser();
    try {
      await page.goto(`${origin}/`);
      await waitForText(page, (lines) => lines.some((line) => line.includes('START MENU')));
      await page.evaluate(() => navigator.serviceWorker.ready);
      const cdp = await context.newCDPSession(page);
      const {installabilityErrors} = await cdp.send('Page.getInstallabilityErrors');
      assert.deepEqual(installabilityErrors, []);
      const icon = await page.evaluate(async () => {
        const response = await fetch(document.querySelector('link[rel=icon]').href);
        const bitmap = await createImageBitmap(await response.blob());
        return {status: response.status, width: bitmap.width, height: bitmap.height};
      });
      assert.deepEqual(icon, {status: 200, width: 32, height: 32});
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  });
});

describe("the page's own keys and buttons", {timeout: 180000}, () => {
  test('Tab moves on to the buttons; Alt+M switches the sound off for good and never saves; ' +
       'Alt+Enter goes full screen and back', async () => {
    const {context, page, errors} = await openBrowser();
    try {
      await page.goto(`${origin}/`);
      await waitForText(page, (lines) => lines.some((line) => line.includes('START MENU')));
      await page.keyboard.press('Tab');
      assert.equal(await page.evaluate(() => document.activeElement.id), 'mute-button');
      await page.keyboard.press('Shift+Tab');

      await page.keyboard.press('Alt+m');
      assert.equal(await page.evaluate(() => window.korvald.muted), true);
      await page.reload();
      await startTwoPersonGame(page);
      // Kept over the reload, and no tone for the whole board drawn since.
      assert.equal(await page.evaluate(() => window.korvald.muted), true);
      assert.equal(await page.locator('#mute-button').getAttribute('aria-pressed'), 'true');
      assert.equal(await page.evaluate(() => window.korvald.tones), 0);
      await page.keyboard.press('Alt+m');
      assert.equal(await page.evaluate(() => window.korvald.muted), false);
      await page.waitForTimeout(300);
      assert.equal(await page.evaluate((key) => localStorage.getItem(key), SAVED_GAME), null,
                   'Alt+M reached the game as M');

      await page.keyboard.press('Alt+Enter');
      await page.waitForFunction(() => document.fullscreenElement !== null, null, {timeout: 5000});
      await page.keyboard.press('Alt+Enter');
      await page.waitForFunction(() => document.fullscreenElement === null, null, {timeout: 5000});
      assert.equal(await page.evaluate(() => window.korvald.state), 'running');
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  });

  test("Alt+L lays the monitor's look over a large picture, and the page keeps it", async () => {
    // Twice the pixels: the canvas holds the picture more than 3 times over.
    const {context, page, errors} = await openBrowser({deviceScaleFactor: 2});
    try {
      await page.goto(`${origin}/`);
      await waitForText(page, (lines) => lines.some((line) => line.includes('START MENU')));
      // The canvas and the game's own frame, kept in the page under a name to compare with.
      const keep = (name) => page.evaluate((name) => {
        const element = document.getElementById('screen');
        window[name] = {
          height: element.height,
          data: element.getContext('2d').getImageData(0, 0, element.width, element.height).data,
          frame: window.korvald.frame.getContext('2d').getImageData(0, 0, 320, 200).data};
      }, name);
      // Every row of `look` against `plain`: the last of every `every` rows at 160/256 of its
      // light (to a step of rounding), the others the same; the light the dark rows keep.
      const compare = () => page.evaluate(() => {
        const {plain, look} = window;
        const every = Math.floor(look.height / 240);
        const rowBytes = look.data.length / look.height;
        let worst = 0, darkLight = 0, plainLight = 0;
        for (let i = 0; i < look.data.length; ++i) {
          if (i % 4 === 3) continue;
          const dark = Math.floor(i / rowBytes) % every === every - 1;
          const expected = dark ? plain.data[i] * 160 / 256 : plain.data[i];
          worst = Math.max(worst, Math.abs(look.data[i] - expected));
          if (dark) {
            darkLight += look.data[i];
            plainLight += plain.data[i];
          }
        }
        return {every, worst, kept: darkLight / plainLight,
                sameFrame: look.frame.every((value, i) => value === plain.frame[i])};
      });
      await keep('plain');
      await page.keyboard.press('Alt+l');
      await keep('look');
      const measured = await compare();
      assert.ok(measured.every >= 3, `a picture row every ${measured.every} device rows`);
      assert.ok(measured.worst <= 1, `a pixel ${measured.worst} away from the look`);
      assert.ok(Math.abs(measured.kept - 0.625) < 0.01, `the dark rows keep ${measured.kept}`);
      assert.ok(measured.sameFrame, "the game's own picture stays as it was");
      await page.reload();
      await waitForText(page, (lines) => lines.some((line) => line.includes('START MENU')));
      assert.equal(await page.locator('#scanlines-button').getAttribute('aria-pressed'), 'true');
      // Kept over the reload; the button switches it off again.
      await keep('look');
      await page.locator('#scanlines-button').click();
      await keep('plain');
      assert.ok((await compare()).worst <= 1, 'the look was not kept, or not switched off');
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  });

  test('after N at the game-over prompt, a button starts a new game', async () => {
    const {context, page, errors} = await openBrowser();
    try {
      await page.goto(`${origin}/`);
      await startTwoPersonGame(page);
      await page.keyboard.press('Escape');
      await waitForText(page, gameOver);
      await page.keyboard.type('n');
      await waitForState(page, 'ended');
      assert.equal(await page.evaluate(() => document.activeElement.id), 'play-again');
      await Promise.all([page.waitForEvent('load'), page.keyboard.press('Enter')]);
      await waitForText(page, (lines) => lines.some((line) => line.includes('START MENU')));
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  });
});

// ---------------------------------------------------------------------------------------------
// The companion panel beside the screen: real text, the same the headless game writes.

// The headless game's panel text for a script (--companion), as lines.
function headlessPanel(seed, keys) {
  const out = fs.mkdtempSync(path.join(scratch, 'panel-'));
  const file = path.join(out, 'companion.txt');
  const result = spawnSync(GAME, ['--headless', '--seed', String(seed), '--keys', keys, '--companion', file],
                           {env: {...process.env, XDG_DATA_HOME: out}, timeout: 120000});
  assert.equal(result.status, 0, `the headless game failed: ${result.stderr}`);
  return fs.readFileSync(file, 'utf8').split('\n');
}

// The page's panel as text: heading, keys ("KEY action"), event, moves ("1. e4 e5").
async function pagePanel(page) {
  return page.evaluate(() => {
    const text = (id) => document.getElementById(id).textContent;
    const keys = [...document.querySelectorAll('#companion-keys dt')].map(
        (term) => `${term.textContent} ${term.nextElementSibling.textContent}`);
    const moves = [...document.querySelectorAll('#companion-moves li')].map((item) => item.textContent);
    const last = document.querySelector('#companion-moves mark')?.textContent ?? null;
    return {heading: text('companion-heading'), keys, event: text('companion-event'), moves, last,
            live: text('companion-live')};
  });
}

const BOARD_UP = '1{wait 1}1{wait 1}2{wait 6}';
const PANEL_SCRIPTS = [
  {name: 'the start menu', keys: '',
   heading: 'Start menu', key: '6 resume the saved game', event: '', moves: []},
  {name: 'halfway through a move', keys: `${BOARD_UP}e2`,
   heading: 'White\'s move: E2-', key: 'A-H file of the target square', event: '', moves: []},
  {name: 'a refused move', keys: `${BOARD_UP}e1e3{wait 1}`,
   heading: 'Your move (White)', key: 'M save the game', event: 'E1E3 is not a legal move', moves: []},
  {name: 'the computer\'s answer', keys: `${BOARD_UP}e2e4{wait 10}`,
   heading: 'Your move (White)', key: 'X take back a full move', event: 'Black played e5',
   moves: ['1. e4 e5'], last: 'e5'},
  {name: 'the game-over prompt', keys: `${BOARD_UP}{esc}{wait 1}`,
   heading: 'Game over: another game?', key: 'Y another game (1 too)',
   event: 'The game was ended with Esc', moves: []},
];

describe('the companion panel', {timeout: 600000}, () => {
  for (const script of PANEL_SCRIPTS) {
    test(`says what the headless game's panel says: ${script.name}`, async () => {
      const seed = 5489;
      const lines = headlessPanel(seed, script.keys);
      const {context, page, errors} = await openBrowser();
      try {
        await page.goto(`${origin}/?seed=${seed}&keys=${encodeURIComponent(script.keys)}`);
        await waitForState(page, 'ended', 300000);
        const panel = await pagePanel(page);
        assert.equal(panel.heading, script.heading);
        assert.equal(lines[0], script.heading, 'the headless panel has the same heading');
        assert.ok(panel.keys.includes(script.key), `${script.key} in ${panel.keys}`);
        assert.equal(panel.event, script.event);
        if (script.event)
          assert.ok(lines.join(' ').includes(script.event), `the headless panel: ${lines.join('\n')}`);
        assert.deepEqual(panel.moves, script.moves);
        assert.equal(panel.last, script.last ?? null);
        assert.deepEqual(errors, []);
      } finally {
        await context.close();
      }
    });
  }

  test('is hidden where the screen needs the room, shown where there is room, and F1 and the ' +
       'button switch it, remembered after a reload', async () => {
    const {context, page, errors} = await openBrowser();
    try {
      const shown = () => page.evaluate(() => {
        const panel = document.getElementById('companion').getBoundingClientRect();
        const canvas = document.getElementById('screen').getBoundingClientRect();
        return {panel: panel.width > 0, overlap: panel.width > 0 && canvas.right > panel.left + 0.5,
                expanded: document.getElementById('companion-toggle').getAttribute('aria-expanded')};
      });
      await page.goto(`${origin}/`);
      await waitForText(page, (lines) => lines.some((line) => line.includes('START MENU')));
      assert.deepEqual(await shown(), {panel: false, overlap: false, expanded: 'false'},
                       'at 960x768 the screen keeps its full width');
      await page.setViewportSize({width: 1600, height: 768});
      await page.waitForFunction(() => document.body.classList.contains('companion-shown'));
      assert.deepEqual(await shown(), {panel: true, overlap: false, expanded: 'true'});
      // The game never sees F1: the menu stays.
      await page.keyboard.press('F1');
      assert.equal((await shown()).panel, false);
      await page.reload();
      await waitForText(page, (lines) => lines.some((line) => line.includes('START MENU')));
      assert.equal((await shown()).panel, false, 'the choice outlives a reload');
      await page.getByRole('button', {name: /Keys and moves/}).click();
      assert.deepEqual(await shown(), {panel: true, overlap: false, expanded: 'true'});
      assert.equal(await page.evaluate(() => localStorage.getItem('korvald-page:panel')), 'shown');
      if (process.env.KORVALD_COMPANION_SCREENSHOT) {
        await page.keyboard.type('1');
        await waitForText(page, (lines) => lines.some((line) => line.includes('YOUR MONITOR')));
        await page.keyboard.type('1');
        await waitForText(page, (lines) => lines.some((line) => line.includes('PLAYING LEVEL')));
        await page.keyboard.type('2');
        await waitForText(page, (lines) => row(lines, 23).includes("WHITE'S MOVE"));
        for (let move = 1; move <= 2; ++move) {
          await playWhiteMove(page);
          await waitForText(page, (lines) => row(lines, 23).includes("WHITE'S MOVE"));
        }
        await page.keyboard.type('e1e3');
        await page.waitForFunction(() => /not a legal move/.test(
            document.getElementById('companion-event').textContent));
        await page.screenshot({path: process.env.KORVALD_COMPANION_SCREENSHOT});
      }
      assert.equal(await page.evaluate(() => window.korvald.text.includes('GAME OVER')), false);
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  });

  test('is read by screen readers: the screen is an image with a name, the moment and the ' +
       'computer\'s move come through the live region', async () => {
    const {context, page, errors} = await openBrowser();
    try {
      await page.goto(`${origin}/`);
      await waitForText(page, (lines) => lines.some((line) => line.includes('START MENU')));
      await page.getByRole('img', {name: /screen/}).waitFor();
      const live = page.getByRole('status');
      await page.waitForFunction(() => /Start menu/.test(document.getElementById('companion-live').textContent));
      await page.keyboard.type('1');
      await page.waitForFunction(() => /Which monitor\?/.test(document.getElementById('companion-live').textContent));
      await page.keyboard.type('1');
      await page.keyboard.type('2');
      await waitForText(page, (lines) => row(lines, 23).includes("WHITE'S MOVE"));
      await page.keyboard.type('e2');
      await page.waitForFunction(() => /White's move: E2-/.test(document.getElementById('companion-live').textContent));
      await page.keyboard.type('e4');
      await page.waitForFunction(() => /Black played \S+\. Your move \(White\)/.test(
          document.getElementById('companion-live').textContent), null, {timeout: 30000});
      assert.match(await live.textContent(), /Black played \S+\. Your move \(White\)/);
      const panel = await pagePanel(page);
      assert.equal(panel.moves.length, 1);
      assert.match(panel.moves[0], /^1\. e4 \S+$/);
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  });
});


// ---------------------------------------------------------------------------------------------
// The game out of the browser and back in: the saved game as a file, the game as PGN, and the
// position said to a player who cannot see the screen.

const TOOL = path.join(path.dirname(GAME ?? ''), 'korvald-tool');
const SAVE_SEED = 11;
const SAVE_KEYS = '1{wait 1}1{wait 1}2{wait 6}e2e4{wait 10}g1f3{wait 10}M';

// The native game's player's folder after a headless run of the keys.
function headlessFolder(seed, keys, extra = []) {
  const out = fs.mkdtempSync(path.join(scratch, 'saved-'));
  const result = spawnSync(GAME, ['--headless', '--seed', String(seed), '--keys', keys, ...extra],
                           {env: {...process.env, XDG_DATA_HOME: out}, timeout: 120000});
  assert.equal(result.status, 0, `the headless game failed: ${result.stderr}`);
  return path.join(out, 'korvald');
}

function runTool(...args) {
  const result = spawnSync(TOOL, args, {encoding: 'utf8', timeout: 60000});
  return {status: result.status, stdout: result.stdout, stderr: result.stderr};
}

// The live region's text once it passes the check.
async function liveSays(page, pattern, timeout = 20000) {
  await page.waitForFunction((source) => new RegExp(source).test(
      document.getElementById('companion-live').textContent), pattern.source, {timeout});
  return page.evaluate(() => document.getElementById('companion-live').textContent);
}

async function downloadBy(page, press) {
  const [download] = await Promise.all([page.waitForEvent('download'), press()]);
  return {name: download.suggestedFilename(), bytes: fs.readFileSync(await download.path())};
}

// A file dropped on the page, as a player drags one from the desktop.
async function dropFile(page, name, bytes) {
  await page.evaluate(({name, base64}) => {
    const data = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
    const transfer = new DataTransfer();
    transfer.items.add(new File([data], name));
    const target = document.getElementById('screen');
    target.dispatchEvent(new DragEvent('dragover', {dataTransfer: transfer, bubbles: true, cancelable: true}));
    target.dispatchEvent(new DragEvent('drop', {dataTransfer: transfer, bubbles: true, cancelable: true}));
  }, {name, base64: Buffer.from(bytes).toString('base64')});
}

const keptSave = (page) => page.evaluate((key) => localStorage.getItem(key), SAVED_GAME);
const latin1 = (bytes) => Buffer.from(bytes).toString('latin1');

describe('the game out of the browser and back in', {timeout: 300000}, () => {
  let desktopSave;
  before(() => {
    desktopSave = fs.readFileSync(path.join(headlessFolder(SAVE_SEED, SAVE_KEYS), 'KORVALD.GAM'));
  });

  test('the saved game downloads as the file the window\'s game writes, and the game as the ' +
       'PGN the tool writes of it', async () => {
    const {context, page, errors} = await openBrowser();
    try {
      await page.goto(`${origin}/?seed=${SAVE_SEED}&keys=${encodeURIComponent(SAVE_KEYS)}`);
      await waitForState(page, 'ended', 120000);
      await page.getByRole('button', {name: 'File'}).click();
      const saved = await downloadBy(
          page, () => page.getByRole('button', {name: /Download the saved game/}).click());
      assert.equal(saved.name, 'KORVALD.GAM');
      assert.ok(saved.bytes.equals(desktopSave),
                `downloaded:\n${latin1(saved.bytes)}\nthe window's game:\n${latin1(desktopSave)}`);
      await liveSays(page, /KORVALD\.GAM downloaded/);

      const pgn = await downloadBy(page, () => page.keyboard.press('Alt+G'));
      assert.equal(pgn.name, 'KORVALD.pgn');
      const pgnFile = path.join(scratch, 'downloaded.pgn');
      fs.writeFileSync(pgnFile, pgn.bytes);
      const check = runTool('pgn', '--check', pgnFile);
      assert.equal(check.status, 0, check.stderr);
      assert.match(check.stdout, /^game 1: 4 half-moves, \*$/m);
      const saveFile = path.join(scratch, 'desktop.GAM');
      fs.writeFileSync(saveFile, desktopSave);
      const expected = runTool('pgn', saveFile);
      assert.equal(expected.status, 0, expected.stderr);
      assert.equal(pgn.bytes.toString('utf8'), expected.stdout);
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  });

  test('a saved game from a file is taken once checked, resumes with 6 on the board the ' +
       'window\'s game shows, and a damaged one is refused with the reason', async () => {
    // A fresh profile: the site has no data, no saved game.
    const {context, page, errors} = await openBrowser();
    try {
      await page.goto(`${origin}/`);
      await waitForText(page, (lines) => lines.some((line) => line.includes('START MENU')));
      assert.equal(await keptSave(page), null);
      const savePath = path.join(scratch, 'KORVALD.GAM');
      fs.writeFileSync(savePath, desktopSave);
      const [chooser] = await Promise.all([page.waitForEvent('filechooser'),
                                           page.keyboard.press('Alt+O')]);
      await chooser.setFiles(savePath);
      await liveSays(page, /KORVALD\.GAM is now the saved game/);
      assert.equal(await keptSave(page), latin1(desktopSave));

      const damaged = latin1(desktopSave);
      const BAD_FILES = [
        {name: 'a move that is not legal', text: damaged.replace(' 5254', ' 5255'),
         reason: /its moves are not legal in turn/},
        {name: 'a level the game does not have', text: damaged.replace(/^( 3 {12}) 3 /, '$1 9 '),
         reason: /not a saved game of KORVALD Chess, or it is damaged/},
        {name: 'an empty file', text: '', reason: /not a saved game/},
        {name: 'larger than any saved game', text: damaged + ' '.repeat(1 << 20),
         reason: /cannot be read/},
      ];
      for (const bad of BAD_FILES) {
        assert.notEqual(bad.text, damaged, bad.name);
        await dropFile(page, 'BROKEN.GAM', Buffer.from(bad.text, 'latin1'));
        const said = await liveSays(page, /BROKEN\.GAM was not taken/);
        assert.match(said, bad.reason, bad.name);
        assert.match(await page.locator('#page-note').textContent(), bad.reason);
        assert.equal(await keptSave(page), latin1(desktopSave), `${bad.name}: the kept save changed`);
      }

      await page.keyboard.type('6');
      const lines = await waitForText(page, (lines) => whitesTurn(lines) && moveNumber(lines) === 3);
      assert.equal(moveNumber(lines), 3);
      const desktop = headlessRun(SAVE_SEED, `${SAVE_KEYS}{wait 2}{esc}{wait 1}y{wait 3}6{wait 8}`);
      const difference = firstDifference(boardPart(await screenColours(page)),
                                         boardPart(await pngColours(page, desktop.png)));
      assert.equal(difference, null, difference ?? '');

      // Where the pieces stand, said on request (the game was 1. e4 c6 2. Nf3 Nh6).
      await page.keyboard.press('Alt+P');
      const position =
          'White: king e1, queen d1, rooks a1 h1, bishops c1 f1, knights b1 f3, ' +
          'pawns a2 b2 c2 d2 e4 f2 g2 h2. Black: king e8, queen d8, rooks a8 h8, bishops c8 f8, ' +
          'knights b8 h6, pawns a7 b7 c6 d7 e7 f7 g7 h7. Last move: 2... Nh6. White to move.';
      assert.equal(`${await liveSays(page, /^White: king e1/)}.`, position);
      assert.equal(await page.locator('#companion-position').textContent(), position);
      assert.equal(await page.evaluate(() => window.korvald.text.includes('GAME OVER')), false,
                   'Alt+P reached the game');
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  });

  test('with nothing to give, says so: no saved game yet, no PGN before a game', async () => {
    const {context, page, errors} = await openBrowser();
    try {
      await page.goto(`${origin}/`);
      await waitForText(page, (lines) => lines.some((line) => line.includes('START MENU')));
      await page.keyboard.press('Alt+S');
      await liveSays(page, /There is no saved game yet/);
      await page.keyboard.press('Alt+G');
      await liveSays(page, /No PGN: no game has begun yet/);
      await page.keyboard.press('Alt+P');
      await liveSays(page, /There is no board on the screen yet/);
      assert.equal(await page.evaluate(() => window.korvald.text.includes('START MENU')), true);
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  });
});

describe('a mate', {timeout: 120000}, () => {
  test('is said as how the game ended, not as the moment before it', async () => {
    const mate = SCRIPTS.find((script) => /mates in one/.test(script.name));
    const {context, page, errors} = await openBrowser();
    try {
      await page.goto(`${origin}/?seed=${mate.seed}&keys=${encodeURIComponent(mate.keys)}`);
      await waitForState(page, 'ended', 120000);
      const said = await liveSays(page, /checkmated/);
      assert.doesNotMatch(said, /thinking/);
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  });
});

// ---------------------------------------------------------------------------------------------
// A first visit over the network, and the page as assistive tools see it.

// A server that sends each file's bytes and type and nothing else: no date and no validator, so
// a browser cannot ask whether a file has changed, only download it again. Counts the requests
// for each path.
function startBareServer(directory) {
  const TYPES = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                 '.webmanifest': 'application/manifest+json', '.png': 'image/png'};
  const counts = new Map();
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    counts.set(name, (counts.get(name) ?? 0) + 1);
    const file = path.join(directory, name === '/' ? 'index.html' : name);
    if (!file.startsWith(directory) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404);
      response.end();
      return;
    }
    response.writeHead(200, {'Content-Type': TYPES[path.extname(file)] ?? 'application/octet-stream'});
    response.end(fs.readFileSync(file));
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(
      {server, counts, origin: `http://127.0.0.1:${server.address().port}`})));
}

describe('a first visit', {timeout: 120000}, () => {
  test('stays within its weight: 517,574 bytes in all, 168,147 with gzip -9', () => {
    // Every file the service worker keeps, and the service worker itself.
    const worker = fs.readFileSync(path.join(PAGE_DIR, 'service-worker.js'), 'utf8');
    const names = [...worker.matchAll(/\['([^']+)', '[0-9a-f]{64}'\]/g)].map((found) => found[1]);
    assert.ok(names.includes('korvald.wasm') && names.includes('index.html'), names.join(' '));
    let bytes = 0, compressed = 0;
    for (const name of [...names, 'service-worker.js']) {
      const content = fs.readFileSync(path.join(PAGE_DIR, name));
      bytes += content.length;
      compressed += zlib.gzipSync(content, {level: 9}).length;
    }
    assert.ok(bytes <= 517574, `${bytes} bytes`);
    assert.ok(compressed <= 168147, `${compressed} bytes with gzip -9`);
  });

  test('downloads every file once: the script and the code beside the page, and the service ' +
       'worker keeps what the page has loaded', async () => {
    const bare = await startBareServer(path.resolve(PAGE_DIR));
    const {context, page, errors} = await openBrowser();
    try {
      await page.goto(`${bare.origin}/`);
      await waitForText(page, (lines) => lines.some((line) => line.includes('START MENU')));
      const kept = await page.evaluate(async () => {
        await navigator.serviceWorker.ready;
        const name = (await caches.keys()).find((key) => key.startsWith('korvald-'));
        return (await (await caches.open(name)).keys()).map((request) => new URL(request.url).pathname);
      });
      assert.ok(kept.includes('/korvald.wasm') && kept.includes('/korvald.js'), `kept: ${kept}`);
      for (const name of kept) {
        if (name === '/index.html') continue;  // the page itself was asked for as "/"
        assert.equal(bare.counts.get(name), 1, `${name} was downloaded ${bare.counts.get(name)} times`);
      }
      const loadedBy = await page.evaluate(() => Object.fromEntries(
          performance.getEntriesByType('resource')
              .filter((entry) => /korvald\.(js|wasm)$/.test(entry.name))
              .map((entry) => [new URL(entry.name).pathname, entry.initiatorType])));
      assert.deepEqual(loadedBy, {'/korvald.js': 'link', '/korvald.wasm': 'link'},
                       'the script and the code are asked for by the page\'s head');
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
      bare.server.close();
    }
  });
});

const AXE = path.join(path.dirname(new URL(import.meta.url).pathname), 'node_modules', 'axe-core',
                      'axe.min.js');

// What axe-core finds serious or critical on the page as it stands.
async function seriousViolations(page) {
  if (!await page.evaluate(() => typeof axe !== 'undefined')) await page.addScriptTag({path: AXE});
  return page.evaluate(async () => {
    const result = await axe.run(document);
    return result.violations.filter((found) => found.impact === 'serious' || found.impact === 'critical')
        .map((found) => `${found.id}: ${found.nodes.map((node) => node.target.join(' ')).join(', ')}`);
  });
}

describe('axe-core', {timeout: 300000}, () => {
  const DEVICES = {
    desktop: {},
    phone: {viewport: PHONE.portrait, hasTouch: true, isMobile: true, deviceScaleFactor: 2},
  };
  for (const [device, options] of Object.entries(DEVICES)) {
    test(`finds nothing serious on a ${device}: the menu, the panel, the key pad, the file menu, ` +
         'a game, the game-over prompt and the end', async () => {
      const {context, page, errors} = await openBrowser(options);
      const look = async (scene) => assert.deepEqual(await seriousViolations(page), [], scene);
      const panelShown = () => page.evaluate(() => document.body.classList.contains('companion-shown'));
      const keypadShown = () => page.evaluate(() => !document.getElementById('keypad').hidden);
      try {
        await page.goto(`${origin}/`);
        await waitForText(page, (lines) => lines.some((line) => line.includes('START MENU')));
        await look('the start menu');
        if (!await panelShown()) await page.locator('#companion-toggle').click();
        await look('the panel open');
        if (!await keypadShown()) await page.locator('#keypad-button').click();
        await look('the key pad open');
        await page.locator('#file-button').click();
        await look('the file menu open');
        await page.keyboard.press('Escape');
        assert.equal(await page.locator('#file-menu').isHidden(), true, 'Escape closes the file menu');
        await page.keyboard.type('4');
        await waitForText(page, whitesTurn);
        await look('a game');
        await page.keyboard.press('Escape');
        await waitForText(page, gameOver);
        await look('the game-over prompt');
        await page.keyboard.type('n');
        await waitForState(page, 'ended');
        await look('the end, with its button for a new game');
        assert.deepEqual(errors, []);
      } finally {
        await context.close();
      }
    });
  }
});
