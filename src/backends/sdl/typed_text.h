// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
#pragma once
// Typed text (UTF-8, as the window system delivers it) turned into the game's key codes.

#include <string_view>

namespace korvald {

// Calls add_key once per typed character: its code for the printable ASCII characters, 0 for
// any other character, which the game never accepts. Control bytes give nothing.
template <typename AddKey>
void for_each_typed_key(std::string_view utf8, AddKey add_key) {
  for (const char byte : utf8) {
    const auto code = static_cast<unsigned char>(byte);
    if (code >= 32 && code < 127)
      add_key(static_cast<int>(code));
    else if (code >= 0xC0)  // the first byte of a longer character
      add_key(0);
  }
}

}  // namespace korvald
