#pragma once

#include <string>

namespace korvald {

// A number as the game prints and saves it: a blank or a minus, the digits, one blank.
inline std::string number_text(int n) {
  std::string text(1, n < 0 ? '-' : ' ');
  text += std::to_string(n < 0 ? -n : n);
  text += ' ';
  return text;
}

}  // namespace korvald
