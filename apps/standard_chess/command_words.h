// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
#pragma once
// The words of a command line from the driving program, and the numbers among them.

#include <string>
#include <string_view>
#include <vector>

#include "platform/number_format.h"

namespace korvald {

inline std::vector<std::string> split_words(std::string_view line) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < line.size()) {
    if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r') ++end;
    words.emplace_back(line.substr(i, end - i));
    i = end;
  }
  return words;
}

// The words from `first` on, joined by single spaces.
inline std::string join_words(const std::vector<std::string>& words, std::size_t first,
                              std::size_t last) {
  std::string text;
  for (std::size_t i = first; i < last && i < words.size(); ++i) {
    if (!text.empty()) text += ' ';
    text += words[i];
  }
  return text;
}

// Input written back to the driving program: one short line, whatever came. Control bytes and
// bytes beyond ASCII are written as \xNN, and a long text is cut with "..." after `limit` bytes.
inline std::string shown_input(std::string_view text, std::size_t limit = 60) {
  static constexpr char HEX[] = "0123456789abcdef";
  std::string shown;
  for (std::size_t i = 0; i < text.size() && i < limit; ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte >= 0x20 && byte < 0x7f && byte != '\\') {
      shown += static_cast<char>(byte);
    } else {
      shown += "\\x";
      shown += HEX[byte >> 4];
      shown += HEX[byte & 0xf];
    }
  }
  if (text.size() > limit) shown += "...";
  return shown;
}

}  // namespace korvald
