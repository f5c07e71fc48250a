#pragma once
// The backend without window or sound: virtual time, scripted keys and captures. Every run with
// the same keys and seed is the same, bit for bit.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace korvald {

struct ScriptedKey {
  int code = 0;
  std::int64_t wait_us = 0;  // after the previous key was taken (after the start for the first)
};

struct KeyScript {
  std::vector<ScriptedKey> keys;
  std::int64_t final_wait_us = 0;  // after the last key, before the program is closed
};

// Not a key of the game: the player's screenshot key (F12), answered by the platform itself.
constexpr int SCREENSHOT_KEY = -2;

// Each character is one key; "{esc}", "{enter}", "{tab}", "{backspace}", "{brace}" (for "{"),
// "{none}" (a key that types no character) and "{f12}" name keys; "{wait S}" delays the next key
// (or the end) by S virtual seconds, at most a million, and ten million in all. Nothing when the
// script is malformed.
std::optional<KeyScript> parse_key_script(std::string_view text);

// One key as the script writes it.
std::string key_script_text(int code);
// A delay as the script writes it, to the microsecond; empty for none.
std::string wait_script_text(std::int64_t wait_us);

struct ToneRecord {
  std::int64_t start_ms;
  int frequency_hz;
  int duration_ticks;
  friend bool operator==(const ToneRecord&, const ToneRecord&) = default;
};

class HeadlessPlatform : public Platform {
 public:
  // Virtual time advances by this much at every keyboard poll.
  static constexpr std::int64_t POLL_STEP_US = 1000;
  // A person idle for a minute is looked at once a second while the game waits for a key, so a
  // long wait costs few polls.
  static constexpr std::int64_t IDLE_AFTER_US = 60'000'000;
  static constexpr std::int64_t IDLE_POLL_STEP_US = 1'000'000;

  HeadlessPlatform(Files files, std::uint32_t seed, KeyScript script);

  int poll_key() override;
  int poll_key_waiting() override;
  void sound(int frequency_hz, int duration_ticks) override;
  void pause_us(std::int64_t duration_us) override { virtual_us_ += duration_us; }

  bool keys_left() const { return next_key_ < script_.keys.size(); }

  const std::vector<ToneRecord>& tones() const { return tones_; }
  std::string tone_log() const;
  void advance_us(std::int64_t us) { virtual_us_ += us; }
  std::int64_t poll_count() const { return poll_count_; }

 protected:
  std::int64_t now_us() override { return virtual_us_; }

 private:
  void take_screenshot();

  KeyScript script_;
  std::size_t next_key_ = 0;
  std::int64_t last_taken_us_ = 0;
  std::int64_t virtual_us_ = 0;
  std::int64_t poll_count_ = 0;
  std::vector<ToneRecord> tones_;
};

}  // namespace korvald
