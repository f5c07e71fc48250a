// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
#pragma once

#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace korvald {

// A number as the game prints and saves it: a blank or a minus, the digits, one blank.
inline std::string number_text(int n) {
  std::string text(1, n < 0 ? '-' : ' ');
  text += std::to_string(n < 0 ? -n : n);
  text += ' ';
  return text;
}

// A whole number written in decimal, all of `text`, within [low, high]; or nothing.
inline std::optional<std::int64_t> whole_number(std::string_view text, std::int64_t low,
                                                std::int64_t high) {
  std::int64_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < low || value > high)
    return std::nullopt;
  return value;
}

}  // namespace korvald
