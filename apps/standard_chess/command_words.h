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

}  // namespace korvald
