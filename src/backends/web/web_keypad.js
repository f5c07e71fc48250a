// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
// The key pad, for a screen without a keyboard: every key the game takes, as buttons, and the
// squares of the drawn board, which type their file and rank. It only types; the game reads
// its keys as it always does. Shown at first on a touch screen, and behind its button anywhere.

var KorvaldKeypad = {
  // In the order they fill the pad's rows: the files, the ranks, the other digits and the
  // commands of a game, then the answers and the set-up's colours and pieces (B and N are above).
  KEYS: [].concat(
      'ABCDEFGH'.split('').map(function(letter) { return {label: letter, kind: 'file'}; }),
      '12345678'.split('').map(function(digit) { return {label: digit, kind: 'rank'}; }),
      [{label: '9'}, {label: '0'}, {label: '+', note: 'level'},
       {label: '\u2212', code: 45, name: '\u2212 level', note: 'level'},
       {label: 'S', note: 'tick'}, {label: 'X', note: 'back'}, {label: 'M', note: 'save'},
       {label: 'Esc', code: 27, name: 'Esc end (Escape)', note: 'end', kind: 'escape'},
       {label: 'Y', note: 'yes'}, {label: 'N'}, {label: 'W', note: 'white'}, {label: 'K', note: 'king'},
       {label: 'Q', note: 'queen'}, {label: 'R', note: 'rook'}, {label: 'P', note: 'pawn'},
       {label: 'Space', code: 32, note: 'empty', kind: 'space', wide: true}]),

  // The board as the game draws it (in screen pixels): square (file, rank) has its left and
  // bottom edges at (24 * file + 40, 166 - 18 * rank) with White at the bottom, and at
  // (256 - 24 * file, 18 * rank + 4) with Black at the bottom; squares are 24 by 18.
  FILE_LABELS_ROW: 20,
  FILE_LABELS_COLUMN: 10,
  WHITE_AT_BOTTOM_LABELS: 'A  B  C  D  E  F  G  H',
  BLACK_AT_BOTTOM_LABELS: 'H  G  F  E  D  C  B  A',

  start: function() {
    var keypad = KorvaldKeypad;
    keypad.element = document.getElementById('keypad');
    var keys = document.createElement('div');
    keys.id = 'keys';
    keypad.KEYS.forEach(function(key) { keys.appendChild(keypad.keyButton(key)); });
    keypad.element.appendChild(keys);
    keypad.toggle = KorvaldControls.addButton('keypad-button', 'Key pad', 'The key pad, shown or hidden',
                                              function() { keypad.show(keypad.element.hidden, true); });
    var kept = KorvaldPage.setting('keypad');
    keypad.show(kept ? kept === 'shown' : window.matchMedia('(pointer: coarse)').matches, false);
    document.getElementById('screen').addEventListener('click', keypad.onBoardTap);
  },

  keyButton: function(key) {
    var button = document.createElement('button');
    var code = key.code !== undefined ? key.code : key.label.charCodeAt(0);
    button.type = 'button';
    button.className = 'key' + (key.kind ? ' ' + key.kind : '') + (key.wide ? ' wide' : '');
    // Taken by the finger, never by Tab: the keyboard has these keys already.
    button.tabIndex = -1;
    button.textContent = key.label;
    // A name of its own where the label alone says too little: what is written on the key
    // first, so that a player who says what is written there reaches it.
    if (key.name) button.setAttribute('aria-label', key.name);
    if (key.note) {
      // Apart from the label for whoever reads the key's text, as the eye sees them apart.
      button.append(' ');
      var note = document.createElement('small');
      note.textContent = key.note;
      note.setAttribute('aria-hidden', 'true');
      button.appendChild(note);
    }
    // A key pressed leaves the focus where it was.
    button.addEventListener('pointerdown', function(event) { event.preventDefault(); });
    button.addEventListener('click', function() { KorvaldPage.typeKey(code); });
    return button;
  },

  show: function(shown, remember) {
    var keypad = KorvaldKeypad;
    keypad.element.hidden = !shown;
    document.body.classList.toggle('with-keypad', shown);
    keypad.toggle.setAttribute('aria-pressed', String(shown));
    if (remember) KorvaldPage.keepSetting('keypad', shown ? 'shown' : 'hidden');
    KorvaldPage.layoutChanged();
  },

  // With the pad shown, a square of the drawn board types its file letter and rank digit while
  // a side is asked for its move; at a prompt or a question the board types nothing.
  onBoardTap: function(event) {
    var keypad = KorvaldKeypad, page = KorvaldPage;
    if (keypad.element.hidden) return;
    var lines = page.status.text.split('\n');
    var row = function(number) { return lines[number - 1] || ''; };
    var labels = row(keypad.FILE_LABELS_ROW).substr(keypad.FILE_LABELS_COLUMN - 1,
                                                    keypad.WHITE_AT_BOTTOM_LABELS.length);
    var whiteAtBottom = labels === keypad.WHITE_AT_BOTTOM_LABELS;
    if (!whiteAtBottom && labels !== keypad.BLACK_AT_BOTTOM_LABELS) return;
    if (!/(WHITE|BLACK)'S MOVE/.test(row(23)) || /GAME OVER|\?/.test(row(22))) return;
    var box = event.currentTarget.getBoundingClientRect();
    var x = (event.clientX - box.left) * page.SCREEN_WIDTH / box.width;
    var y = (event.clientY - box.top) * page.SCREEN_HEIGHT / box.height;
    var file = whiteAtBottom ? Math.floor((x - 40) / 24) : Math.floor((280 - x) / 24);
    var rank = whiteAtBottom ? Math.floor((166 - y) / 18) : Math.floor((y + 14) / 18);
    if (file < 1 || file > 8 || rank < 1 || rank > 8) return;
    page.typeKey(64 + file);
    page.typeKey(48 + rank);
  },
};

KorvaldKeypad.start();
