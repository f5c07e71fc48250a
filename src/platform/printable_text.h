// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
#pragma once

#include <string>
#include <string_view>

namespace korvald {

// Text from outside (a file's bytes, a name, an argument) made safe to show in a message: control
// bytes, DEL and bytes that are not part of well-formed UTF-8 are written as \xNN, so a message
// never carries a raw NUL, an escape sequence for the terminal or half a character. Printable
// ASCII and whole UTF-8 characters (a name in any language) stay as they are.
inline std::string printable_text(std::string_view text) {
  static constexpr char HEX[] = "0123456789abcdef";
  std::string shown;
  shown.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte >= 0x20 && byte < 0x7f) {
      shown += static_cast<char>(byte);
      ++i;
      continue;
    }
    // The length of a well-formed UTF-8 character starting here, or 0.
    std::size_t length = 0;
    if (byte >= 0xc2 && byte <= 0xdf)
      length = 2;
    else if (byte >= 0xe0 && byte <= 0xef)
      length = 3;
    else if (byte >= 0xf0 && byte <= 0xf4)
      length = 4;
    bool whole = length > 0 && i + length <= text.size();
    for (std::size_t k = 1; whole && k < length; ++k)
      whole = (static_cast<unsigned char>(text[i + k]) & 0xc0) == 0x80;
    if (whole && length >= 3) {
      const auto second = static_cast<unsigned char>(text[i + 1]);
      // No overlong forms, no UTF-16 surrogates, nothing past U+10FFFF.
      whole = !(byte == 0xe0 && second < 0xa0) && !(byte == 0xed && second >= 0xa0) &&
              !(byte == 0xf0 && second < 0x90) && !(byte == 0xf4 && second >= 0x90);
    }
    // The C1 controls (U+0080 to U+009F) steer terminals as the C0 ones do.
    if (whole && byte == 0xc2 && static_cast<unsigned char>(text[i + 1]) < 0xa0) whole = false;
    if (whole) {
      shown.append(text.substr(i, length));
      i += length;
      continue;
    }
    shown += "\\x";
    shown += HEX[byte >> 4];
    shown += HEX[byte & 0xf];
    ++i;
  }
  return shown;
}

}  // namespace korvald
