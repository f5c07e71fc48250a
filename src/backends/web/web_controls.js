// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
// The page's own buttons beside the game: the sound off and on, the monitor's look, and full
// screen. Each has a key the game never takes and the browser leaves to the page: Alt+M, Alt+L
// and Alt+Enter (the window uses Alt+Enter for full screen too). The function keys stay the browser's, but for F1, which shows
// the panel of keys and moves as it does in the window (web_companion.js adds its button here).

var KorvaldControls = {
  // A button for the row under the picture; a click with the mouse or a finger leaves no focus
  // on it, so the next space bar or Enter goes to the game, not to the button again.
  addButton: function(id, label, title, onPress) {
    var row = document.getElementById('controls');
    var button = document.createElement('button');
    button.type = 'button';
    button.id = id;
    button.textContent = label;
    button.title = title;
    button.addEventListener('click', function(event) {
      onPress();
      if (event.detail > 0) button.blur();
    });
    row.appendChild(button);
    row.hidden = false;
    return button;
  },

  start: function() {
    var controls = KorvaldControls, page = KorvaldPage;
    controls.mute = controls.addButton('mute-button', 'Mute', 'Sound off or on (Alt+M)',
                                       controls.toggleSound);
    controls.showSound();
    controls.look = controls.addButton('scanlines-button', 'Scanlines',
                                       "A monitor's lines over a large picture (Alt+L)",
                                       controls.toggleScanlines);
    controls.showScanlines();
    var root = document.documentElement;
    if (document.fullscreenEnabled && root.requestFullscreen) {
      controls.fullScreen = controls.addButton('full-screen-button', 'Full screen',
                                               'Full screen or back (Alt+Enter)',
                                               controls.toggleFullScreen);
      document.addEventListener('fullscreenchange', controls.showFullScreen);
      controls.showFullScreen();
    }
    page.controls = controls;
  },

  toggleSound: function() {
    KorvaldPage.setMuted(!KorvaldPage.status.muted);
    KorvaldControls.showSound();
  },
  showSound: function() {
    KorvaldControls.mute.setAttribute('aria-pressed', String(KorvaldPage.status.muted));
  },

  toggleScanlines: function() {
    KorvaldPage.setScanlines(!KorvaldPage.scanlines);
    KorvaldControls.showScanlines();
  },
  showScanlines: function() {
    KorvaldControls.look.setAttribute('aria-pressed', String(KorvaldPage.scanlines));
  },

  toggleFullScreen: function() {
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(function() {});
    } else {
      document.documentElement.requestFullscreen({navigationUI: 'hide'}).catch(function() {});
    }
  },
  showFullScreen: function() {
    var button = KorvaldControls.fullScreen;
    if (button) button.setAttribute('aria-pressed', String(Boolean(document.fullscreenElement)));
  },

  // Further page keys, Alt with a letter, from the page's other parts: {letter: press}. Each is
  // listed with what it does among the page keys of the panel.
  letterKeys: {},
  addLetterKey: function(letter, press, what) {
    KorvaldControls.letterKeys[letter] = press;
    var list = document.getElementById('page-keys');
    if (!list) return;
    var term = document.createElement('dt');
    var key = document.createElement('kbd');
    key.textContent = 'Alt+' + letter;
    term.appendChild(key);
    var action = document.createElement('dd');
    action.textContent = what;
    list.append(term, action);
  },

  // Alt with the letter; on a Mac, Option with a letter gives a character of its own, and the
  // key is still the letter.
  isLetter: function(event, letter) {
    return event.key.toUpperCase() === letter ||
           (event.code === 'Key' + letter && !/^[a-z]$/i.test(event.key));
  },

  // The page's keys; true when the key was one of them.
  onKey: function(event) {
    var controls = KorvaldControls;
    if (!event.altKey || event.ctrlKey || event.metaKey) return false;
    var press = controls.isLetter(event, 'M') ? controls.toggleSound
                : controls.isLetter(event, 'L') ? controls.toggleScanlines
                : event.key === 'Enter' && controls.fullScreen ? controls.toggleFullScreen : null;
    Object.keys(controls.letterKeys).forEach(function(letter) {
      if (!press && controls.isLetter(event, letter)) press = controls.letterKeys[letter];
    });
    if (!press) return false;
    // A key held down switches once.
    if (!event.repeat) press();
    return true;
  },
};

KorvaldControls.start();
