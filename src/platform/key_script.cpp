#include "platform/key_script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "platform/platform.h"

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

constexpr double MAX_WAIT_SECONDS = 1e6;
constexpr std::int64_t MAX_SCRIPT_WAIT_US = std::int64_t{10'000'000} * 1'000'000;

}  // namespace

std::string key_script_text(int code) {
  // The table is searched before the plain character is used, because a bare "{" would open a
  // name; it has to be written "{brace}".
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
  if (const std::int64_t part = wait_us % 1'000'000; part != 0) {
    char digits[8];
    std::snprintf(digits, sizeof digits, "%06lld", static_cast<long long>(part));
    // Only zeros at the end go: "500000" becomes "5", while the leading zeros of "000250" stay.
    std::string fraction = digits;
    fraction.erase(fraction.find_last_not_of('0') + 1);
    seconds += "." + fraction;
  }
  return "{wait " + seconds + "}";
}

std::optional<KeyScript> parse_key_script(std::string_view text, std::string* problem) {
  KeyScript script;
  std::int64_t pending_wait_us = 0, total_wait_us = 0;
  std::size_t i = 0;
  // Where the brace at `i` stands, as a person reading the file counts, and what is wrong there.
  const auto refused = [&](const std::string& what) -> std::optional<KeyScript> {
    if (problem) {
      const std::string_view before = text.substr(0, i);
      const std::size_t line_start = before.rfind('\n');
      const std::size_t column = line_start == std::string_view::npos ? i + 1 : i - line_start;
      *problem = "line " + std::to_string(1 + std::count(before.begin(), before.end(), '\n')) +
                 ", column " + std::to_string(column) + ": " + what;
    }
    return std::nullopt;
  };
  while (i < text.size()) {
    if (text[i] != '{') {
      script.keys.push_back({static_cast<unsigned char>(text[i]), pending_wait_us});
      pending_wait_us = 0;
      ++i;
      continue;
    }
    const std::size_t close = text.find('}', i);
    if (close == std::string_view::npos)
      return refused("the script ends inside a brace: expected a key's name or \"wait S\", then }");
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
        return refused("{wait S} needs S seconds from 0 to 1000000, not \"" + std::string(number) +
                       "\"");
      const auto wait_us = static_cast<std::int64_t>(std::llround(seconds * 1e6));
      total_wait_us += wait_us;
      if (total_wait_us > MAX_SCRIPT_WAIT_US)
        return refused("the waits add up to more than 10000000 seconds");
      pending_wait_us += wait_us;
    } else {
      return refused("{" + std::string(word) +
                     "} names no key: expected esc, enter, tab, backspace, brace, none, f12 or "
                     "wait S");
    }
    i = close + 1;
  }
  script.final_wait_us = pending_wait_us;
  return script;
}

}  // namespace korvald
