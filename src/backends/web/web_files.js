// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
//
// The game in and out of the browser: the saved game downloaded as the very KORVALD.GAM the
// window's game reads, a KORVALD.GAM from elsewhere taken as the saved game once the game has
// checked it as menu key 6 would, and the game so far as PGN for other chess programs. A button
// among the page's own opens the three; each has a key of its own, Alt with a letter, which the
// game never sees. A file dropped on the page is offered as the saved game.

var KorvaldFiles = {
  SAVED_GAME_NAME: 'KORVALD.GAM',
  PGN_NAME: 'KORVALD.pgn',
  NOTE_MS: 8000,

  start: function() {
    var files = KorvaldFiles;
    files.menu = document.getElementById('file-menu');
    files.note = document.getElementById('page-note');
    files.button = KorvaldControls.addButton('file-button', 'File',
                                             'The saved game and the game as PGN, in and out',
                                             function() { files.showMenu(files.menu.hidden); });
    files.button.setAttribute('aria-expanded', 'false');
    files.button.setAttribute('aria-controls', 'file-menu');
    files.picker = document.createElement('input');
    files.picker.type = 'file';
    files.picker.accept = '.GAM,.gam';
    files.picker.hidden = true;
    files.picker.addEventListener('change', function() {
      if (files.picker.files.length) files.offer(files.picker.files[0]);
      files.picker.value = '';
    });
    document.body.appendChild(files.picker);
    [['download-saved-button', 'Download the saved game', 'S', files.downloadSaved,
      'the saved game downloaded as KORVALD.GAM'],
     ['open-saved-button', 'Open a saved game\u2026', 'O', files.openSaved,
      'a KORVALD.GAM taken as the saved game'],
     ['pgn-button', 'Download the game as PGN', 'G', files.downloadPgn,
      'the game so far as PGN']].forEach(function(item) {
      var button = document.createElement('button');
      button.type = 'button';
      button.id = item[0];
      button.textContent = item[1] + ' ';
      var key = document.createElement('kbd');
      key.textContent = 'Alt+' + item[2];
      button.appendChild(key);
      button.addEventListener('click', function() {
        files.showMenu(false);
        item[3]();
      });
      files.menu.appendChild(button);
      KorvaldControls.addLetterKey(item[2], item[3], item[4]);
    });
    // Escape closes the menu rather than ending the game; a click elsewhere closes it too.
    window.addEventListener('keydown', function(event) {
      if (event.key !== 'Escape' || files.menu.hidden) return;
      event.preventDefault();
      event.stopImmediatePropagation();
      files.showMenu(false);
      files.button.focus();
    }, true);
    document.addEventListener('pointerdown', function(event) {
      if (!files.menu.hidden && !files.menu.contains(event.target) && event.target !== files.button)
        files.showMenu(false);
    });
    window.addEventListener('dragover', function(event) {
      if (event.dataTransfer && Array.prototype.indexOf.call(event.dataTransfer.types, 'Files') >= 0)
        event.preventDefault();
    });
    window.addEventListener('drop', function(event) {
      if (!event.dataTransfer || !event.dataTransfer.files.length) return;
      event.preventDefault();
      files.offer(event.dataTransfer.files[0]);
    });
  },

  showMenu: function(shown) {
    var files = KorvaldFiles;
    files.menu.hidden = !shown;
    files.button.setAttribute('aria-expanded', String(shown));
    if (!shown) return;
    // Opened towards the picture, wherever the row of buttons stands.
    var row = document.getElementById('controls').getBoundingClientRect();
    files.menu.classList.toggle('below', row.top + row.height / 2 < window.innerHeight / 2);
    files.menu.querySelector('button').focus();
  },

  // The game answers in text that lasts until its next answer.
  ask: function(request) {
    return UTF8ToString(request());
  },

  // What happened, on the page for a while and to a screen reader.
  say: function(text) {
    var files = KorvaldFiles;
    files.note.textContent = text;
    files.note.hidden = false;
    clearTimeout(files.noteTimer);
    files.noteTimer = setTimeout(function() { files.note.hidden = true; }, files.NOTE_MS);
    KorvaldCompanion.say(text);
  },

  // The game has not started, or has stopped for good: nothing to ask it.
  ready: function() {
    if (KorvaldPage.status.state === 'running' || KorvaldPage.status.state === 'ended') return true;
    KorvaldFiles.say('The game has not started yet.');
    return false;
  },

  downloadSaved: function() {
    var files = KorvaldFiles;
    if (!files.ready()) return;
    var bytes;
    try {
      bytes = FS.readFile(files.ask(_korvald_saved_game_path));
    } catch (error) {
      files.say('There is no saved game yet: M during a game saves it.');
      return;
    }
    files.deliver(new File([bytes], files.SAVED_GAME_NAME, {type: 'application/octet-stream'}),
                  'The saved game');
  },

  openSaved: function() {
    if (KorvaldFiles.ready()) KorvaldFiles.picker.click();
  },

  // A file offered as the saved game: the game checks it and keeps it, or says why not.
  offer: function(file) {
    var files = KorvaldFiles;
    if (!files.ready()) return;
    var limit = _korvald_saved_game_limit();
    // No more than the game would read: a larger file is refused as too large all the same.
    file.slice(0, limit + 1).arrayBuffer().then(function(buffer) {
      var path = files.ask(_korvald_offered_saved_game_path);
      FS.mkdirTree(path.slice(0, path.lastIndexOf('/')));
      FS.writeFile(path, new Uint8Array(buffer));
      var problem = files.ask(_korvald_take_saved_game);
      FS.unlink(path);
      files.say(problem ? file.name + ' was not taken: ' + problem +
                              '. The saved game kept before is unchanged.'
                        : file.name + ' is now the saved game: 6 at the start menu resumes it.');
    }, function(error) {
      files.say(file.name + ' could not be read: ' + error.message +
                '. The saved game kept before is unchanged.');
    });
  },

  downloadPgn: function() {
    var files = KorvaldFiles;
    if (!files.ready()) return;
    var text = files.ask(_korvald_game_pgn);
    if (text.charAt(0) === '\n') {
      files.say('No PGN: ' + text.slice(1) + '.');
      return;
    }
    var copied = navigator.clipboard && navigator.clipboard.writeText
                     ? navigator.clipboard.writeText(text).then(function() { return true; },
                                                                function() { return false; })
                     : Promise.resolve(false);
    copied.then(function(done) {
      files.deliver(new File([text], files.PGN_NAME, {type: 'application/x-chess-pgn'}),
                    done ? 'The game as PGN (copied too)' : 'The game as PGN');
    });
  },

  // A file handed to the player: to the share sheet on a phone that offers one, else downloaded.
  deliver: function(file, what) {
    var files = KorvaldFiles;
    var phone = window.matchMedia('(pointer: coarse)').matches;
    if (phone && navigator.canShare && navigator.canShare({files: [file]})) {
      navigator.share({files: [file], title: file.name}).then(function() {
        files.say(what + ': ' + file.name + ' shared.');
      }, function(error) {
        if (error && error.name === 'AbortError') return;
        files.download(file, what);
      });
      return;
    }
    files.download(file, what);
  },

  download: function(file, what) {
    var link = document.createElement('a');
    link.href = URL.createObjectURL(file);
    link.download = file.name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function() { URL.revokeObjectURL(link.href); }, 60000);
    KorvaldFiles.say(what + ': ' + file.name + ' downloaded.');
  },
};

KorvaldFiles.start();
