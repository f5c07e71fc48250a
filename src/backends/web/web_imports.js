// The calls the game makes out to its page (web_page.js). korvald_page_yield and
// korvald_page_wait suspend the game until the browser has had the page back.

mergeInto(LibraryManager.library, {
  korvald_page_listen_keys: function(ring, capacity) {
    KorvaldPage.listenKeys(ring, capacity);
  },
  korvald_page_keep_folder: function(path) {
    // The reasons a rename in the folder fails with when the browser's storage refuses the file.
    KorvaldPage.keepFolder(UTF8ToString(path), {full: {{{ cDefine('ENOSPC') }}}, denied: {{{ cDefine('EACCES') }}}});
  },
  korvald_page_time_of_day: function() {
    return KorvaldPage.timeOfDay();
  },
  korvald_page_present: function(rgba, text) {
    KorvaldPage.present(HEAPU8.subarray(rgba, rgba + 4 * KorvaldPage.SCREEN_WIDTH * KorvaldPage.SCREEN_HEIGHT),
                        UTF8ToString(text));
  },
  korvald_page_yield: function() {
    return Asyncify.handleSleep(function(wakeUp) {
      KorvaldPage.yieldToBrowser(wakeUp);
    });
  },
  korvald_page_wait: function(durationMs, untilKey) {
    return Asyncify.handleSleep(function(wakeUp) {
      KorvaldPage.wait(durationMs, untilKey, wakeUp);
    });
  },
  korvald_page_tone: function(frequencyHz, durationS, amplitude) {
    KorvaldPage.tone(frequencyHz, durationS, amplitude);
  },
  korvald_page_speaker_section: function(highPass, cornerHz, q) {
    KorvaldPage.speakerSections.push({highPass: highPass !== 0, cornerHz: cornerHz, q: q});
  },
  korvald_page_ended: function(message, playAgain) {
    KorvaldPage.ended(UTF8ToString(message), playAgain !== 0);
  },
  korvald_page_companion: function(json) {
    KorvaldCompanion.show(UTF8ToString(json));
  },
});
