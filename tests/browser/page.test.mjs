// The game's web page in a real browser: Debian's chromium, headless, loads the page from a
// plain static file server and is typed at like a player would.
//
// Environment: KORVALD_PAGE_DIR (the built page, make web), KORVALD_GAME (the native game, for
// the headless pictures), KORVALD_BROWSER (default /usr/bin/chromium), KORVALD_SCREENSHOT (where
// to keep a picture of the page after ten moves; optional).

import assert from 'node:assert/strict';
import {spawnSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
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

const openBrowser = () => openBrowserIn(scratch);

// Waits until the screen's text grid passes the check; gives the grid.
async function waitForText(page, check, timeout = 60000) {
  const started = Date.now();
  for (;;) {
    const text = await page.evaluate(() => window.korvald?.text ?? '');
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
        return {width: element.width, height: element.height, boxWidth: box.width,
                boxHeight: box.height, helpTop: help.top, helpBottom: help.bottom,
                helpText: document.getElementById('help').textContent};
      });
      assert.equal(canvas.width * 3, canvas.height * 4, 'the picture is 4:3');
      assert.ok(canvas.width === VIEWPORT.width || canvas.boxHeight + (canvas.helpBottom - canvas.helpTop) >= VIEWPORT.height - 1,
                `the picture fills the tab (${canvas.width} by ${canvas.height})`);
      assert.ok(canvas.helpTop >= canvas.boxHeight - 1 && canvas.helpBottom <= VIEWPORT.height + 1,
                'the help line stands under the picture, within the tab');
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

const echoOf = (move) => `${move[0].toUpperCase()}${move[1]}-${move[2].toUpperCase()}${move[3]}`;
const gameOver = (lines) => row(lines, 22).includes('GAME OVER');

// Types White's moves until the game takes one; the move taken.
async function playWhiteMove(page) {
  const sides = occupancy(await screenColours(page));
  for (const move of candidateMoves(sides)) {
    await page.keyboard.type(move);
    const lines = await waitForText(page, (lines) =>
        gameOver(lines) || row(lines, 23).includes("BLACK'S MOVE") ||
        row(lines, 22).slice(17, 22) !== echoOf(move));
    assert.ok(!gameOver(lines), 'the game ended while White was to move');
    if (row(lines, 23).includes("BLACK'S MOVE")) return move;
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
      // A middle game in which the computer, playing White, thinks for a good while.
      await page.keyboard.type('5');
      await waitForText(page, (lines) => lines.some((line) => line.includes('SET UP A POSITION')));
      for (const key of setUpKeys('3r1rk1/pp3ppp/2n1bn2/q1pp4/3P4/P1NBPN2/1PQ2PPP/R4RK1')) {
        await page.keyboard.press(key === ' ' ? 'Space' : key);
      }
      await page.keyboard.type('W');
      await waitForText(page, (lines) => lines.some((line) => line.includes('LEVEL?')));
      await page.evaluate(() => { window.korvald.longestWorkMs = 0; });
      await page.keyboard.type('9');
      // The board is drawn; White's turn begins and the computer thinks (for a few hundred ms).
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
      assert.equal(await page.evaluate(() => localStorage.getItem('korvald-panel')), 'shown');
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
