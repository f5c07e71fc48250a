#pragma once
// Scripts of keys: what a headless run types and a window's recording writes. Each character is
// one key, braces name the other keys and the waits, and a script is played at a fixed pace of
// keyboard polls, so the same script always gives the same run.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// The pace of a played script: time advances by this much at every keyboard poll.
constexpr std::int64_t POLL_STEP_US = 1000;
// A person idle for a minute is looked at once a second while the game waits for a key, so a
// long wait costs few polls.
constexpr std::int64_t IDLE_AFTER_US = 60'000'000;
constexpr std::int64_t IDLE_POLL_STEP_US = 1'000'000;

// Each character is one key; "{esc}", "{enter}", "{tab}", "{backspace}", "{brace}" (for "{"),
// "{none}" (a key that types no character) and "{f12}" name keys; "{wait S}" delays the next key
// (or the end) by S virtual seconds, at most a million, and ten million in all. Nothing when the
// script is malformed, with `problem` (when given) saying where and what was expected there.
std::optional<KeyScript> parse_key_script(std::string_view text, std::string* problem = nullptr);

// One key as the script writes it.
std::string key_script_text(int code);
// A delay as the script writes it, to the microsecond; empty for none.
std::string wait_script_text(std::int64_t wait_us);

}  // namespace korvald
