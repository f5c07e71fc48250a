// The companion panel beside the canvas: what the game says through korvald_page_companion
// (web_imports.js), shown as real text, so that screen readers read it too. F1 or the button
// shows and hides it; the choice is kept in the browser's storage. Until the player chooses, it
// is shown where the screen keeps its full height beside it. One polite live region says each
// new event and each new moment once.

var KorvaldCompanion = {
  // Not under the saved game's prefix ("korvald:"), which the page copies into the game's folder.
  STORAGE_KEY: 'korvald-panel',
  // The panel's width (20rem) and the help line under the screen (3em of 13px).
  PANEL_WIDTH_PX: 320,
  HELP_HEIGHT_PX: 39,

  shownHeading: null,
  shownEventNumber: 0,
  pending: [],
  flushTimer: 0,

  start: function() {
    var companion = KorvaldCompanion;
    var canvas = document.getElementById('screen');
    if (canvas) {
      canvas.setAttribute('role', 'img');
      canvas.setAttribute('aria-label',
                          'The game\u2019s screen; the panel of keys and moves tells what it shows');
    }
    var toggle = document.getElementById('companion-toggle');
    if (toggle) toggle.addEventListener('click', function() { companion.toggle(); });
    // Before the page's own listener, which gives F1 to nobody.
    window.addEventListener('keydown', function(event) {
      if (event.key !== 'F1') return;
      event.preventDefault();
      if (!event.repeat) companion.toggle();
    }, true);
    window.addEventListener('resize', function() {
      if (companion.chosen() === null) companion.setShown(companion.roomBeside(), false);
    });
    var chosen = companion.chosen();
    companion.setShown(chosen === null ? companion.roomBeside() : chosen, false);
  },

  // True or false as the player last chose, or null before any choice (or without storage).
  chosen: function() {
    try {
      var kept = window.localStorage.getItem(KorvaldCompanion.STORAGE_KEY);
      return kept === 'shown' ? true : kept === 'hidden' ? false : null;
    } catch (error) {
      return null;
    }
  },

  // Room for the panel where the screen keeps the height it has without it.
  roomBeside: function() {
    var companion = KorvaldCompanion;
    var fullHeightWidth = (window.innerHeight - companion.HELP_HEIGHT_PX) * 4 / 3;
    return window.innerWidth >= fullHeightWidth + companion.PANEL_WIDTH_PX;
  },

  toggle: function() {
    var shown = document.body.classList.contains('companion-shown');
    KorvaldCompanion.setShown(!shown, true);
  },

  setShown: function(shown, keep) {
    document.body.classList.toggle('companion-shown', shown);
    var toggle = document.getElementById('companion-toggle');
    if (toggle) {
      toggle.setAttribute('aria-expanded', shown ? 'true' : 'false');
      toggle.textContent = shown ? 'Hide keys and moves (F1)' : 'Keys and moves (F1)';
    }
    if (!keep) return;
    try {
      window.localStorage.setItem(KorvaldCompanion.STORAGE_KEY, shown ? 'shown' : 'hidden');
    } catch (error) {
      // Storage switched off or full: the choice holds until the page is left.
    }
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

    companion.element('companion-event').textContent = text.event;
    companion.element('companion-clocks').textContent =
        text.whiteClock ? 'White ' + text.whiteClock + ', Black ' + text.blackClock : '';
    companion.showMoves(text.moves);

    if (text.event && text.eventNumber !== companion.shownEventNumber)
      companion.pending.push(text.event);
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
    }, 0);
  },
};

Module['preRun'] = (Module['preRun'] || []).concat([KorvaldCompanion.start]);
