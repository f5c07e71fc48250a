// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
#pragma once
// The programs' --help lists each option or key from its row: the name in a column of its own,
// the text wrapped beside it to a terminal's 80 columns.

#include <cstddef>
#include <string>
#include <string_view>

namespace korvald {

constexpr std::size_t HELP_WIDTH = 80;

// "  NAME  text...\n" with the text's later lines under its first; `column` is where the text
// starts. A name too wide for its column puts the text on the next line.
inline std::string help_entry(std::string_view name, std::string_view text, std::size_t column) {
  std::string entry = "  " + std::string(name);
  if (entry.size() + 1 > column)
    entry += "\n" + std::string(column, ' ');
  else
    entry += std::string(column - entry.size(), ' ');
  const std::size_t width = HELP_WIDTH > column + 20 ? HELP_WIDTH - column : 20;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.size();
    if (end - start > width) {
      end = text.rfind(' ', start + width);
      if (end == std::string_view::npos || end <= start) end = text.find(' ', start + width);
      if (end == std::string_view::npos) end = text.size();
    }
    if (start > 0) entry += "\n" + std::string(column, ' ');
    entry += text.substr(start, end - start);
    start = end + 1;
  }
  return entry + "\n";
}

}  // namespace korvald
