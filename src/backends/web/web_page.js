// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
// The page around the game: the canvas, the keyboard, the sound, the saved game in the
// browser's storage, and the settings in the page's address. The game calls out to it through
// web_imports.js; the key pad (web_keypad.js) and the page's buttons (web_controls.js) type and
// switch through it.
//
// window.korvald tells how the page is doing, for people and tools alike:
//   state        "loading", "running", "ended", or "failed" when the game could not be loaded
//   message      the line shown under the game once it has ended, or why it could not load
//   frame        a 320x200 canvas holding the game's screen exactly as the game drew it
//   text         the screen's text grid, 25 lines of 40 characters
//   frames       how many times the screen has been shown
//   firstFrameMs when the first screen was shown, in ms after the navigation started
//   endedMs      when the game ended, in ms after the navigation started
//   longestWorkMs the longest the game has kept the page from the browser, in ms
//   sound        true once the browser lets the page sound (from the first key or click)
//   muted        true while the player has the sound switched off
//   tones        how many tones have gone to the loudspeaker since

var KorvaldPage = {
  SCREEN_WIDTH: 320,
  SCREEN_HEIGHT: 200,
  // Names in the browser's storage: one per file of the player's folder, and the page's own
  // settings under another prefix, which the folder never sees.
  STORAGE_PREFIX: 'korvald:',
  SETTING_PREFIX: 'korvald-page:',
  // Keys that give no character, the function keys, which belong to the browser (help, reload,
  // full screen, its tools), and Tab, which moves on to the page's buttons and out of the page:
  // they give the game nothing.
  KEYS_THAT_GIVE_NOTHING: new Set([
    'Tab', 'Shift', 'Control', 'Alt', 'AltGraph', 'Meta', 'OS', 'Fn', 'FnLock', 'Hyper', 'Super',
    'CapsLock', 'NumLock', 'ScrollLock', 'Dead', 'Unidentified', 'Process', 'Compose',
    'AudioVolumeUp', 'AudioVolumeDown', 'AudioVolumeMute', 'MediaPlayPause', 'MediaStop',
    'MediaTrackNext', 'MediaTrackPrevious', 'F1', 'F2', 'F3', 'F4', 'F5', 'F6', 'F7', 'F8', 'F9',
    'F10', 'F11', 'F12']),
  KEYS_WITH_CODES: {Escape: 27, Enter: 13, Backspace: 8},

  status: {state: 'loading', message: '', frame: null, text: '', frames: 0, firstFrameMs: null,
           endedMs: null, longestWorkMs: 0, sound: false, muted: false, tones: 0},
  workStartedMs: 0,
  ring: 0,
  ringCapacity: 0,
  waiter: null,
  audio: null,
  audioGain: null,
  audioEnd: 0,
  // The small speaker's second-order sections, in the order the sound passes them, as the game
  // tells them; made into the page's filters between the tones and the loudspeaker before the
  // first tone, unless the address says tones=raw.
  speakerSections: [],
  speakerFilters: null,

  // The settings in the page's address, as the game's arguments.
  argumentsFromAddress: function() {
    var params = new URLSearchParams(window.location.search);
    var args = [];
    ['seed', 'keys'].forEach(function(name) {
      if (params.has(name)) args.push('--' + name, params.get(name));
    });
    return args;
  },

  start: function() {
    var page = KorvaldPage;
    page.canvas = document.getElementById('screen');
    page.context = page.canvas.getContext('2d', {alpha: false});
    page.frame = document.createElement('canvas');
    page.frame.width = page.SCREEN_WIDTH;
    page.frame.height = page.SCREEN_HEIGHT;
    page.frameContext = page.frame.getContext('2d', {alpha: false});
    page.frameImage = page.frameContext.createImageData(page.SCREEN_WIDTH, page.SCREEN_HEIGHT);
    page.prescaled = document.createElement('canvas');
    page.status.frame = page.frame;
    new ResizeObserver(function() { page.fitCanvas(); }).observe(page.canvas);
    window.addEventListener('keydown', page.onKeyDown);
    window.addEventListener('pointerdown', page.startAudio);
    page.workStarted();
  },

  // The key pad or the panel was switched: the panel takes the room that is left anew, unless
  // the player has placed it.
  layoutChanged: function() {
    // The panel comes after the key pad, which is switched once before the panel is there.
    if (KorvaldCompanion && KorvaldCompanion.button) KorvaldCompanion.fitToRoom();
  },

  // The canvas holds one pixel per device pixel of the picture it shows, exactly 4:3 however
  // the box's width rounds.
  fitCanvas: function() {
    var page = KorvaldPage;
    var scale = window.devicePixelRatio || 1;
    var box = page.canvas.getBoundingClientRect();
    var width = Math.max(4, Math.round(box.width * scale / 4) * 4);
    var height = width * 3 / 4;
    if (page.canvas.width !== width || page.canvas.height !== height) {
      page.canvas.width = width;
      page.canvas.height = height;
    }
    page.paint();
  },

  // The screen enlarged by whole factors with sharp copies, then smoothed down to the canvas:
  // the smoothing only ever blends the one row or column where two pixels meet, so the picture
  // stays crisp and all rows keep the same height at 1.2 device rows per screen row and more.
  paint: function() {
    var page = KorvaldPage;
    if (!page.status.frames) return;
    var width = page.canvas.width, height = page.canvas.height;
    var factorX = Math.max(1, Math.ceil(width / page.SCREEN_WIDTH));
    var factorY = Math.max(1, Math.ceil(height / page.SCREEN_HEIGHT));
    var source = page.frame;
    if (factorX > 1 || factorY > 1) {
      var sharpWidth = page.SCREEN_WIDTH * factorX, sharpHeight = page.SCREEN_HEIGHT * factorY;
      if (page.prescaled.width !== sharpWidth || page.prescaled.height !== sharpHeight) {
        page.prescaled.width = sharpWidth;
        page.prescaled.height = sharpHeight;
      }
      var sharp = page.prescaled.getContext('2d', {alpha: false});
      sharp.imageSmoothingEnabled = false;
      sharp.drawImage(page.frame, 0, 0, sharpWidth, sharpHeight);
      source = page.prescaled;
    }
    page.context.imageSmoothingEnabled = true;
    page.context.imageSmoothingQuality = 'low';
    page.context.drawImage(source, 0, 0, width, height);
    page.paintScanlines(width, height);
  },

  // The monitor's look, as the window draws it: where the canvas holds the 320x240 picture at
  // least 3 times over, the last device row of every picture row keeps 160/256 of its light.
  scanlines: false,
  paintScanlines: function(width, height) {
    var page = KorvaldPage;
    var every = Math.floor(height / 240);
    if (!page.scanlines || every < 3) return;
    page.context.fillStyle = 'rgba(0, 0, 0, ' + (1 - 160 / 256) + ')';
    for (var y = every - 1; y < height; y += every) page.context.fillRect(0, y, width, 1);
  },
  setScanlines: function(shown) {
    var page = KorvaldPage;
    page.scanlines = shown;
    page.keepSetting('scanlines', shown ? 'on' : 'off');
    page.paint();
  },

  present: function(rgba, text) {
    var page = KorvaldPage;
    page.frameImage.data.set(rgba);
    page.frameContext.putImageData(page.frameImage, 0, 0);
    page.status.text = text;
    if (!page.status.frames++) {
      page.status.firstFrameMs = performance.now();
      page.status.state = 'running';
      page.hideStatus();
      if (!page.canvas.width) page.fitCanvas();
      page.keepForOffline();
    }
    page.paint();
  },

  // Once the game is up (its download done), the browser is asked to keep the page's files for
  // play without the network; browsers allow that over https and from this computer only.
  keepForOffline: function() {
    if (!('serviceWorker' in navigator)) return;
    navigator.serviceWorker.register('service-worker.js').catch(function(error) {
      console.warn('The page is not kept for play offline: ' + error);
    });
  },

  // A zero-delay hand-over to the browser: a message to ourselves runs after the events and
  // the painting that are due, without the clamping of nested timers.
  yieldToBrowser: function(resume) {
    var page = KorvaldPage;
    page.workEnded();
    if (!page.channel) {
      page.channel = new MessageChannel();
      page.channel.port1.onmessage = function() {
        var next = page.resumeAfterYield;
        page.resumeAfterYield = null;
        page.workStarted();
        next();
      };
    }
    page.resumeAfterYield = resume;
    page.channel.port2.postMessage(0);
  },

  wait: function(durationMs, untilKey, resume) {
    var page = KorvaldPage;
    page.workEnded();
    var timer = 0;
    var done = function() {
      clearTimeout(timer);
      page.waiter = null;
      page.workStarted();
      resume();
    };
    timer = setTimeout(done, durationMs);
    if (untilKey) page.waiter = done;
  },

  workStarted: function() {
    KorvaldPage.workStartedMs = performance.now();
  },
  workEnded: function() {
    var page = KorvaldPage;
    var worked = performance.now() - page.workStartedMs;
    if (page.workStartedMs && worked > page.status.longestWorkMs) page.status.longestWorkMs = worked;
  },

  // The game's key code for a key press, or null when the press gives the game nothing.
  keyCode: function(event) {
    var page = KorvaldPage;
    if (event.isComposing) return null;
    // Browser shortcuts (reload, close, copy) stay the browser's.
    if ((event.ctrlKey || event.metaKey) && !event.altKey) return null;
    if (page.KEYS_WITH_CODES[event.key] !== undefined) return page.KEYS_WITH_CODES[event.key];
    if (page.KEYS_THAT_GIVE_NOTHING.has(event.key)) return null;
    if (event.key.length === 1) {
      var code = event.key.charCodeAt(0);
      return code >= 32 && code < 127 ? code : 0;
    }
    // A character outside ASCII, or a key without one (arrows, Insert, Home): code 0, which
    // the game never accepts.
    return 0;
  },

  onKeyDown: function(event) {
    var page = KorvaldPage;
    // A button the player has moved to with Tab takes its own Enter and space bar.
    if ((event.key === 'Enter' || event.key === ' ') && event.target instanceof HTMLButtonElement)
      return;
    if (page.controls && page.controls.onKey(event)) {
      event.preventDefault();
      return;
    }
    var code = page.keyCode(event);
    if (code === null) {
      page.startAudio();
      return;
    }
    event.preventDefault();
    page.typeKey(code);
  },

  // A key for the game, from the keyboard or the key pad.
  typeKey: function(code) {
    var page = KorvaldPage;
    page.startAudio();
    page.pushKey(code);
    if (page.waiter) page.waiter();
  },

  listenKeys: function(ring, capacity) {
    KorvaldPage.ring = ring >> 2;
    KorvaldPage.ringCapacity = capacity;
  },

  // Into the game's key buffer: [written, taken, codes...]; a full buffer loses the key.
  pushKey: function(code) {
    var page = KorvaldPage;
    if (!page.ring) return;
    var written = HEAP32[page.ring], taken = HEAP32[page.ring + 1];
    if (written - taken >= page.ringCapacity) return;
    HEAP32[page.ring + 2 + (written % page.ringCapacity)] = code;
    HEAP32[page.ring] = written + 1;
  },

  // Browsers let a page make sound only after the player has pressed something.
  startAudio: function() {
    var page = KorvaldPage;
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    try {
      if (!page.audio) {
        page.audio = new Context();
        page.audioGain = page.audio.createGain();
        page.audioGain.connect(page.audio.destination);
        page.audio.onstatechange = function() {
          page.status.sound = page.audio.state === 'running';
        };
      }
      if (page.audio.state === 'suspended') page.audio.resume();
    } catch (error) {
      page.audio = null;
    }
  },

  // The tones pass the speaker's filters once they are made; a page opened with tones=raw in its
  // address plays the bare square waves.
  wireSpeaker: function() {
    var page = KorvaldPage, audio = page.audio;
    if (page.speakerFilters) return;
    page.speakerFilters = [];
    if (new URLSearchParams(window.location.search).get('tones') === 'raw') return;
    var last = page.audioGain;
    last.disconnect();
    page.speakerSections.forEach(function(section) {
      var filter = audio.createBiquadFilter();
      filter.type = section.highPass ? 'highpass' : 'lowpass';
      filter.frequency.value = section.cornerHz;
      // The page's filters take the Q of a high-pass or low-pass in decibels.
      filter.Q.value = 20 * Math.log10(section.q);
      last.connect(filter);
      last = filter;
      page.speakerFilters.push(filter);
    });
    last.connect(audio.destination);
  },

  tone: function(frequencyHz, durationS, amplitude) {
    var page = KorvaldPage, audio = page.audio;
    if (!audio || audio.state !== 'running' || page.status.muted) return;
    page.wireSpeaker();
    // Right after the previous tone when that one is still playing or has only just ended, so
    // the chirps of a board drawing stay gapless; otherwise at once.
    var now = audio.currentTime;
    var start = page.audioEnd >= now - 0.02 && page.audioEnd <= now + 0.1 ? page.audioEnd : now;
    start = Math.max(start, now);
    var oscillator = audio.createOscillator();
    oscillator.type = 'square';
    oscillator.frequency.value = frequencyHz;
    page.audioGain.gain.value = amplitude;
    oscillator.connect(page.audioGain);
    oscillator.start(start);
    oscillator.stop(start + durationS);
    page.audioEnd = start + durationS;
    ++page.status.tones;
  },

  // The page's own settings in the browser's storage; nothing is kept when storage is off.
  setting: function(name) {
    try {
      return window.localStorage.getItem(KorvaldPage.SETTING_PREFIX + name);
    } catch (error) {
      return null;
    }
  },
  keepSetting: function(name, value) {
    try {
      window.localStorage.setItem(KorvaldPage.SETTING_PREFIX + name, value);
    } catch (error) {
      // Storage full or switched off: the setting lasts while the page is open.
    }
  },

  setMuted: function(muted) {
    var page = KorvaldPage;
    page.status.muted = muted;
    page.keepSetting('sound', muted ? 'off' : 'on');
  },

  timeOfDay: function() {
    var now = new Date();
    return now.getHours() * 3600 + now.getMinutes() * 60 + now.getSeconds();
  },

  // The player's folder lives in memory while the page is open, and the browser's storage keeps
  // it. A file put into place in the folder (the game writes a new file and renames it over the
  // old one) goes to the storage first: when the storage refuses it (full, or switched off) the
  // rename fails with the storage's reason, the old file stays, and the game says that its save
  // did not happen. A file opened for reading is taken afresh from the storage, so a game
  // resumed here is the one kept last, even when another tab of the page kept it.
  keepFolder: function(folder, errors) {
    var page = KorvaldPage;
    var inFolder = function(path) {
      return typeof path === 'string' && path.lastIndexOf(folder + '/', 0) === 0 &&
             path.indexOf('/', folder.length + 1) < 0;
    };
    var keyOf = function(path) {
      return page.STORAGE_PREFIX + path.slice(folder.length + 1);
    };
    var storage = null;
    try {
      storage = window.localStorage;
    } catch (error) {
      // Storage switched off for this page: nothing can be kept, and saving says so.
    }
    FS.mkdirTree(folder);
    var open = FS.open, rename = FS.rename, unlink = FS.unlink;
    // The files of the folder that the storage keeps (the others are the game's new files
    // before they are put into place).
    var kept = new Set();
    // The storage's copy of a kept file into the folder; a kept file that the storage no longer
    // holds leaves it.
    var refresh = function(path) {
      var text = null;
      try {
        text = storage.getItem(keyOf(path));
      } catch (error) {
        return;
      }
      if (text !== null) {
        FS.writeFile(path, page.bytesOf(text));
        kept.add(path);
      } else if (kept.delete(path)) {
        unlink(path);
      }
    };
    if (storage) {
      for (var i = 0; i < storage.length; ++i) {
        var key = storage.key(i);
        if (key.lastIndexOf(page.STORAGE_PREFIX, 0) !== 0) continue;
        var name = key.slice(page.STORAGE_PREFIX.length);
        if (!/^[A-Za-z0-9._-]+$/.test(name)) continue;
        refresh(folder + '/' + name);
      }
    }
    var O_ACCMODE = 3, O_RDONLY = 0;
    FS.open = function(path, flags) {
      var mode = typeof flags === 'string' ? FS.modeStringToFlags(flags) : flags;
      if (storage && inFolder(path) && (mode & O_ACCMODE) === O_RDONLY) refresh(path);
      return open.apply(FS, arguments);
    };
    FS.rename = function(from, to) {
      if (inFolder(to)) {
        if (!storage) throw new FS.ErrnoError(errors.denied);
        try {
          storage.setItem(keyOf(to), page.textOf(FS.readFile(from)));
        } catch (error) {
          console.warn('The browser did not keep ' + to + ': ' + error);
          throw new FS.ErrnoError(error && error.name === 'QuotaExceededError' ? errors.full
                                                                                : errors.denied);
        }
        kept.add(to);
      }
      rename(from, to);
    };
    FS.unlink = function(path) {
      unlink(path);
      kept.delete(path);
      if (storage && inFolder(path)) {
        try {
          storage.removeItem(keyOf(path));
        } catch (error) {
          // Nothing was kept under the name that could be left behind.
        }
      }
    };
  },

  // Files go to the storage as text, one character per byte.
  textOf: function(bytes) {
    var text = '';
    for (var i = 0; i < bytes.length; i += 4096)
      text += String.fromCharCode.apply(null, bytes.subarray(i, i + 4096));
    return text;
  },
  bytesOf: function(text) {
    var bytes = new Uint8Array(text.length);
    for (var i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i) & 0xFF;
    return bytes;
  },

  // The game is over: the line under the picture says so, with a button for a new game when the
  // player may want one.
  ended: function(message, playAgain) {
    var page = KorvaldPage;
    page.status.message = message;
    page.status.endedMs = performance.now();
    page.status.state = 'ended';
    page.hideStatus();
    var help = document.getElementById('help');
    if (help && message) {
      help.textContent = message;
      help.classList.add('message');
      if (playAgain) {
        var button = document.createElement('button');
        button.type = 'button';
        button.id = 'play-again';
        button.textContent = 'Play again';
        button.addEventListener('click', function() { window.location.reload(); });
        help.appendChild(document.createTextNode(' '));
        help.appendChild(button);
        button.focus();
      }
    }
  },

  // The line over the picture while the game loads, or why it could not.
  hideStatus: function() {
    var line = document.getElementById('status');
    if (line) line.hidden = true;
  },
  failed: function(message) {
    var page = KorvaldPage;
    page.status.state = 'failed';
    page.status.message = message;
    var line = document.getElementById('status');
    if (line) {
      line.textContent = message;
      line.hidden = false;
      line.classList.add('failed');
    }
  },

  // The game's code, downloaded here rather than by the loader that comes with it, so that a
  // download that fails is named.
  instantiate: function(imports, receiveInstance) {
    var page = KorvaldPage;
    var name = 'korvald.wasm';
    var everything = ' The page needs index.html, korvald.js and korvald.wasm together in one folder.';
    var loaded = fetch(name, {credentials: 'same-origin'}).then(function(response) {
      if (!response.ok) {
        throw new Error(name + ' could not be downloaded (the server answered ' + response.status +
                        (response.statusText ? ' ' + response.statusText : '') + ').' + everything);
      }
      var streaming = WebAssembly.instantiateStreaming &&
                      /^application\/wasm/.test(response.headers.get('Content-Type') || '');
      var started = streaming ? WebAssembly.instantiateStreaming(response, imports)
                              : response.arrayBuffer().then(function(bytes) {
                                  return WebAssembly.instantiate(bytes, imports);
                                });
      return started.catch(function(error) {
        throw new Error(name + ' could not be started (' + error.message + '). It may be damaged, or ' +
                        'from another build than korvald.js.' + everything);
      });
    }, function() {
      throw new Error(name + ' could not be downloaded (the connection failed).' + everything);
    });
    loaded.then(function(result) {
      receiveInstance(result.instance, result.module);
    }, function(error) {
      page.failed(error.message);
    });
    return {};
  },
};

window.korvald = KorvaldPage.status;
KorvaldPage.status.muted = KorvaldPage.setting('sound') === 'off';
KorvaldPage.scanlines = KorvaldPage.setting('scanlines') === 'on';
Module['arguments'] = KorvaldPage.argumentsFromAddress();
Module['preRun'] = (Module['preRun'] || []).concat([KorvaldPage.start]);
Module['instantiateWasm'] = KorvaldPage.instantiate;
Module['onAbort'] = function() {
  KorvaldPage.ended('The game stopped unexpectedly. Reload the page to start again.', false);
};
