// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
#pragma once
// Our own 8x8 font for the printable ASCII characters 32 to 126.

#include <cstdint>

namespace korvald {

constexpr int FONT_FIRST_CHAR = 32;
constexpr int FONT_LAST_CHAR = 126;

// Eight rows per character, top row first; bit 7 is the leftmost pixel.
extern const std::uint8_t FONT_8X8[FONT_LAST_CHAR - FONT_FIRST_CHAR + 1][8];

}  // namespace korvald
