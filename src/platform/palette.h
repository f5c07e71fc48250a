// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
#pragma once
// The four colours of the screen: black, cyan, magenta and white, the display's default palette.

#include <array>
#include <cstdint>

namespace korvald {

struct Rgb {
  std::uint8_t r, g, b;
};

constexpr std::array<Rgb, 4> PALETTE = {Rgb{0x00, 0x00, 0x00}, Rgb{0x55, 0xFF, 0xFF},
                                        Rgb{0xFF, 0x55, 0xFF}, Rgb{0xFF, 0xFF, 0xFF}};

}  // namespace korvald
