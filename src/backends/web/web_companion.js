// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
// The companion panel beside the game: what the game says through korvald_page_companion
// (web_imports.js), shown as real text, so that screen readers read it too. F1 or the button
// among the page's own (web_controls.js) shows and hides it; the choice is kept with the page's
// settings. Until the player chooses, it is shown where the picture keeps its full height beside
// it. One polite live region says each new event and each new moment once.

var KorvaldCompanion = {
  SETTING: 'panel',
  // The panel's width beside the game (20rem), the row of buttons and help under the picture,
  // and the key pad beside it at its narrowest (14rem).
  PANEL_WIDTH_PX: 320,
  BUTTON_ROW_PX: 48,
  KEYPAD_WIDTH_PX: 224,

  shownHeading: null,
  shownEventNumber: 0,
  pending: [],
  // The headings of moments, told from the events in what is pending.
  headings: new Set(),
  flushTimer: 0,

  start: function() {
    var companion = KorvaldCompanion;
    var canvas = document.getElementById('screen');
    if (canvas) {
      canvas.setAttribute('role', 'img');
      canvas.setAttribute('aria-label',
                          'The game\u2019s screen; the panel of keys and moves tells what it shows');
    }
    // A short word on the button, so that the row of buttons beside a phone's key pad keeps to
    // one line; its name says the whole.
    companion.button = KorvaldControls.addButton(
        'companion-toggle', 'Moves', 'The keys that work now and the moves so far (F1)',
        companion.toggle);
    companion.button.setAttribute('aria-label', 'Keys and moves');
    companion.button.setAttribute('aria-controls', 'companion');
    // Before the page's own listener, which gives F1 to nobody: the game never sees it.
    window.addEventListener('keydown', function(event) {
      if (event.key !== 'F1') return;
      event.preventDefault();
      if (!event.repeat) companion.toggle();
    }, true);
    window.addEventListener('resize', companion.fitToRoom);
    companion.fitToRoom();
    var position = companion.element('position-button');
    if (position) position.addEventListener('click', companion.sayPosition);
    KorvaldControls.addLetterKey('P', companion.sayPosition, 'where the pieces stand, said');
  },

  // Where the pieces stand, in the panel and to a screen reader, on request.
  sayPosition: function() {
    var companion = KorvaldCompanion;
    var state = KorvaldPage.status.state;
    var words = state === 'running' || state === 'ended' ? UTF8ToString(_korvald_position_words())
                                                         : 'The game has not started yet.';
    companion.element('companion-position').textContent = words;
    companion.say(words);
  },

  // A line for the live region from the page itself, said with the game's next ones.
  say: function(text) {
    KorvaldCompanion.pending.push(text.replace(/\.$/, ''));
    KorvaldCompanion.announceSoon();
  },

  // Shown where there is room for it, until the player chooses.
  fitToRoom: function() {
    var companion = KorvaldCompanion;
    var chosen = companion.chosen();
    companion.setShown(chosen === null ? companion.roomBeside() : chosen, false);
  },

  // True or false as the player last chose, or null before any choice (or without storage).
  chosen: function() {
    var kept = KorvaldPage.setting(KorvaldCompanion.SETTING);
    return kept === 'shown' ? true : kept === 'hidden' ? false : null;
  },

  // Room for the panel beside the game, where the picture keeps the height it has without it.
  // Upright, the picture takes the whole width, so the panel waits to be asked for.
  roomBeside: function() {
    var companion = KorvaldCompanion;
    if (window.innerWidth <= window.innerHeight) return false;
    var keypad = document.body.classList.contains('with-keypad');
    var pictureWidth = (window.innerHeight - (keypad ? 0 : companion.BUTTON_ROW_PX)) * 4 / 3;
    return window.innerWidth >=
           pictureWidth + companion.PANEL_WIDTH_PX + (keypad ? companion.KEYPAD_WIDTH_PX : 0);
  },

  toggle: function() {
    var shown = document.body.classList.contains('companion-shown');
    KorvaldCompanion.setShown(!shown, true);
  },

  setShown: function(shown, keep) {
    document.body.classList.toggle('companion-shown', shown);
    var button = KorvaldCompanion.button;
    if (button) button.setAttribute('aria-expanded', shown ? 'true' : 'false');
    if (keep) KorvaldPage.keepSetting(KorvaldCompanion.SETTING, shown ? 'shown' : 'hidden');
  },

  element: function(id) { return document.getElementById(id); },

  // The game's text (JSON) into the panel.
  show: function(json) {
    var companion = KorvaldCompanion;
    var text = JSON.parse(json);
    var heading = companion.element('companion-heading');
    if (!heading) return;
    heading.textContent = text.heading;

    var keys = companion.element('companion-keys');
    keys.replaceChildren();
    text.keys.forEach(function(key) {
      var term = document.createElement('dt');
      var kbd = document.createElement('kbd');
      kbd.textContent = key[0];
      term.appendChild(kbd);
      var action = document.createElement('dd');
      action.textContent = key[1];
      keys.append(term, action);
    });

    var notes = companion.element('companion-notes');
    notes.replaceChildren();
    text.notes.forEach(function(note) {
      var line = document.createElement('p');
      line.textContent = note;
      notes.appendChild(line);
    });

    var event = companion.element('companion-event');
    event.textContent = text.event;
    // Counts the events, so that one said twice can be told from one said once.
    event.dataset.number = text.eventNumber;
    companion.element('companion-clocks').textContent =
        text.whiteClock ? 'White ' + text.whiteClock + ', Black ' + text.blackClock : '';
    companion.showMoves(text.moves);

    if (text.event && text.eventNumber !== companion.shownEventNumber) {
      // A moment that has passed before it could be said is not worth saying after what ended
      // it ("Black (computer) is thinking. Black is checkmated.").
      companion.pending = companion.pending.filter(function(line) {
        return !companion.headings.has(line);
      });
      companion.pending.push(text.event);
    }
    companion.headings.add(text.heading);
    if (text.heading !== companion.shownHeading) companion.pending.push(text.heading);
    companion.shownEventNumber = text.eventNumber;
    companion.shownHeading = text.heading;
    companion.announceSoon();
  },

  // One line a full move, "1. e4 e5", the last move marked.
  showMoves: function(moves) {
    var rows = [];
    moves.forEach(function(move, index) {
      var number = move[0], white = move[1];
      var last = rows[rows.length - 1];
      if (white || !last || last.number !== number || last.black) {
        last = {number: number, white: null, black: null};
        rows.push(last);
      }
      last[white ? 'white' : 'black'] = {san: move[2], last: index === moves.length - 1};
    });
    var list = KorvaldCompanion.element('companion-moves');
    list.replaceChildren();
    rows.forEach(function(row) {
      var item = document.createElement('li');
      item.value = row.number;
      item.append(row.number + '. ');
      [row.white, row.black].forEach(function(half, index) {
        if (index === 1) item.append(' ');
        if (!half) {
          if (index === 0) item.append('\u2026');
          return;
        }
        var san = document.createElement(half.last ? 'mark' : 'span');
        san.textContent = half.san;
        if (half.last) san.title = 'the last move';
        item.appendChild(san);
      });
      list.appendChild(item);
    });
    list.scrollTop = list.scrollHeight;
  },

  // The game says several things between two looks of the browser; the live region gets them
  // together, once the game has handed the page back.
  announceSoon: function() {
    var companion = KorvaldCompanion;
    if (!companion.pending.length || companion.flushTimer) return;
    companion.flushTimer = setTimeout(function() {
      companion.flushTimer = 0;
      var live = companion.element('companion-live');
      if (live) live.textContent = companion.pending.join('. ');
      companion.pending = [];
      companion.headings.clear();
    }, 0);
  },
};

Module['preRun'] = (Module['preRun'] || []).concat([KorvaldCompanion.start]);
