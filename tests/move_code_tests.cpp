// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
#include <gtest/gtest.h>

#include "rules/move_code.h"

namespace korvald {
namespace {

struct CodeCase {
  int code;
  bool valid;
};

TEST(MoveCode, IsValidExactlyWithFourDigitsFromOneToEight) {
  constexpr CodeCase CASES[] = {{1111, true},  {8888, true},   {5254, true},   {8151, true},
                                {0, false},    {1110, false},  {1191, false},  {9111, false},
                                {1119, false}, {-5254, false}, {11111, false}, {888, false}};
  for (const CodeCase& c : CASES) {
    EXPECT_EQ(is_move_code(c.code), c.valid) << c.code;
    EXPECT_EQ(decode_move(c.code).has_value(), c.valid) << c.code;
  }
}

TEST(MoveCode, DecodesToTheSquaresItWasMadeOf) {
  EXPECT_EQ(decode_move(5254), (MoveSquares{5, 2, 5, 4}));
  EXPECT_EQ(decode_move(8151), (MoveSquares{8, 1, 5, 1}));  // White castles with the h-rook
  int valid = 0;
  for (int code = -1; code <= 10000; ++code) {
    const auto squares = decode_move(code);
    if (!squares) continue;
    ++valid;
    EXPECT_EQ(encode_move_code(*squares), code);
  }
  // Four digits of eight values make 4096 codes, so a decoder that turns down a good code fails
  // here, which the round trip alone would skip.
  EXPECT_EQ(valid, 8 * 8 * 8 * 8);
}

}  // namespace
}  // namespace korvald
