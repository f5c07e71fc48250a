/*
 * Parses key scripts and plays them without a window, on a virtual clock counted in microseconds.
 * Polls and sounds move that clock forward, and a key is handed out once its wait since the
 * previous key has passed. When the keys are used up and the final wait is over, polling throws
 * ProgramClosed, which ends the run. Tones are logged with their start times.
 */
#include "platform/headless.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "platform/screenshots.h"

namespace korvald {

namespace {

struct NamedKey {
  std::string_view name;
  int code;
};

constexpr NamedKey NAMED_KEYS[] = {
    {"esc", ESCAPE_KEY}, {"enter", 13},           {"tab", 9}, {"backspace", 8}, {"brace", '{'},
    {"none", 0},         {"f12", SCREENSHOT_KEY},
};

// One wait is at most 10^12 microseconds and a script at most 10^13, far inside 64 bits.
constexpr double MAX_WAIT_SECONDS = 1e6;
constexpr std::int64_t MAX_SCRIPT_WAIT_US = std::int64_t{10'000'000} * 1'000'000;

}  // namespace

std::string key_script_text(int code) {
  for (const NamedKey& key : NAMED_KEYS)
    if (key.code == code) {
      std::string text(1, '{');  // built up: "{" + name trips a false alarm of the compiler
      text += key.name;
      text += '}';
      return text;
    }
  return std::string(1, static_cast<char>(code));
}

std::string wait_script_text(std::int64_t wait_us) {
  if (wait_us <= 0) return {};
  std::string seconds = std::to_string(wait_us / 1'000'000);
  // For 2,050,000 the whole seconds are "2" and the rest is padded to "050000", then trimmed to
  // "05", which gives "{wait 2.05}". Without the padding it would read 2.5.
  if (const std::int64_t part = wait_us % 1'000'000; part != 0) {
    char digits[8];
    std::snprintf(digits, sizeof digits, "%06lld", static_cast<long long>(part));
    std::string fraction = digits;
    fraction.erase(fraction.find_last_not_of('0') + 1);
    seconds += "." + fraction;
  }
  return "{wait " + seconds + "}";
}

std::optional<KeyScript> parse_key_script(std::string_view text) {
  KeyScript script;
  std::int64_t pending_wait_us = 0, total_wait_us = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] != '{') {
      // The cast keeps bytes above 127 positive; where char is signed, byte 254 would otherwise
      // become -2, the code of SCREENSHOT_KEY.
      script.keys.push_back({static_cast<unsigned char>(text[i]), pending_wait_us});
      pending_wait_us = 0;
      ++i;
      continue;
    }
    const std::size_t close = text.find('}', i);
    if (close == std::string_view::npos) return std::nullopt;
    const std::string_view word = text.substr(i + 1, close - i - 1);
    const NamedKey* named = nullptr;
    for (const NamedKey& key : NAMED_KEYS)
      if (word == key.name) named = &key;
    if (named) {
      script.keys.push_back({named->code, pending_wait_us});
      pending_wait_us = 0;
    } else if (word.starts_with("wait ")) {
      const std::string_view number = word.substr(5);
      double seconds = 0;
      auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), seconds);
      // Written so that NaN fails too.
      if (error != std::errc() || end != number.data() + number.size() ||
          !(seconds >= 0 && seconds <= MAX_WAIT_SECONDS))
        return std::nullopt;
      const auto wait_us = static_cast<std::int64_t>(std::llround(seconds * 1e6));
      total_wait_us += wait_us;
      if (total_wait_us > MAX_SCRIPT_WAIT_US) return std::nullopt;
      // Waits in a row add up: "{wait 1}{wait 2}a" delays the "a" by three seconds.
      pending_wait_us += wait_us;
    } else {
      return std::nullopt;
    }
    i = close + 1;
  }
  script.final_wait_us = pending_wait_us;
  return script;
}

HeadlessPlatform::HeadlessPlatform(Files files, std::uint32_t seed, KeyScript script)
    : Platform(std::move(files), seed), script_(std::move(script)) {
  set_time_of_day(0);
}

int HeadlessPlatform::poll_key() {
  // Time moves on before the script is looked at, so each poll costs a step whether or not it
  // yields a key.
  virtual_us_ += POLL_STEP_US;
  ++poll_count_;
  if (next_key_ < script_.keys.size()) {
    const ScriptedKey& key = script_.keys[next_key_];
    // With the last key taken at 5,000 and a wait of 3,000, the polls at 6,000 and 7,000 give
    // nothing and the one at 8,000 takes the key.
    if (virtual_us_ < last_taken_us_ + key.wait_us) return NO_KEY;
    ++next_key_;
    last_taken_us_ = virtual_us_;
    // The screenshot key uses up its place in the script and restarts the wait, but the game sees
    // no key.
    if (key.code == SCREENSHOT_KEY) {
      take_screenshot();
      return NO_KEY;
    }
    return key.code;
  }
  // Nothing is changed before the throw, so a further poll would throw again.
  if (virtual_us_ >= last_taken_us_ + script_.final_wait_us) throw ProgramClosed{};
  return NO_KEY;
}

void HeadlessPlatform::take_screenshot() {
  const SavedScreenshot shot = save_screenshot(screen(), files());
  if (shot.failure.empty()) {
    std::printf("korvald: screenshot saved as %s\n", shot.path.c_str());
    return;
  }
  std::fprintf(stderr, "korvald: could not save a screenshot as %s: %s\n", shot.path.c_str(),
               shot.failure.c_str());
  note_lost_file();
}

int HeadlessPlatform::poll_key_waiting() {
  // Each poll of an idle wait steps on by up to a second, never past the moment the next key is
  // due (or the script ends), so a key still comes exactly on time.
  if (virtual_us_ - last_taken_us_ >= IDLE_AFTER_US) {
    // Without keys left, the end of the script is the moment that must not be overshot.
    const std::int64_t due_us =
        last_taken_us_ + (keys_left() ? script_.keys[next_key_].wait_us : script_.final_wait_us);
    const std::int64_t step_us = std::min(IDLE_POLL_STEP_US, due_us - virtual_us_);
    // poll_key adds the last POLL_STEP_US itself. With 400,000 left until the key is due, 399,000
    // are added here and 1,000 there. A key already due adds nothing here.
    if (step_us > POLL_STEP_US) virtual_us_ += step_us - POLL_STEP_US;
  }
  return poll_key();
}

void HeadlessPlatform::sound(int frequency_hz, int duration_ticks) {
  // The start is noted before the clock moves on by the tone's length, so tones played in a row do
  // not overlap in the log.
  tones_.push_back({virtual_us_ / 1000, frequency_hz, duration_ticks});
  virtual_us_ += ticks_to_us(duration_ticks);
}

std::string HeadlessPlatform::tone_log() const {
  std::string log;
  // One line for each tone: start in milliseconds, frequency, length in ticks, as in "1500 440 2".
  for (const auto& tone : tones_)
    log += std::to_string(tone.start_ms) + " " + std::to_string(tone.frequency_hz) + " " +
           std::to_string(tone.duration_ticks) + "\n";
  return log;
}

}  // namespace korvald
