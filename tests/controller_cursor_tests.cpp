// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
#include <gtest/gtest.h>

#include "backends/sdl/controller_cursor.h"

namespace korvald {
namespace {

TEST(ListedKeys, EachKeyOnceAndNoRanges) {
  EXPECT_EQ(
      listed_keys({{"A-H 1-8", "a move"},
                   {"+ -", "level"},
                   {"0 1 2 3 4", "levels"},
                   {"Space", "empty"},
                   {"Esc", "end"},
                   {"Alt+Enter", "full screen"}}),
      (std::vector<std::string>{"+", "-", "0", "1", "2", "3", "4", "Space", "Esc", "Alt+Enter"}));
}

CursorTarget square(int file, int rank) { return {true, {file, rank}, {}}; }
CursorTarget key(const std::string& name) { return {false, {}, name}; }

// E2E4 by the d-pad alone: the highlight starts on the king's pawn of the side at the bottom.
TEST(ControllerCursor, MovesOverTheBoardAsItIsDrawn) {
  const std::vector<std::string> keys = {"+", "-", "S", "Esc"};
  for (const bool white_at_bottom : {true, false}) {
    SCOPED_TRACE(white_at_bottom ? "White at the bottom" : "Black at the bottom");
    ControllerCursor cursor;
    cursor.set_choices(true, white_at_bottom, keys, keys.size());
    EXPECT_EQ(cursor.target(), white_at_bottom ? square(5, 2) : square(4, 7));
    cursor.step(0, -1);
    cursor.step(0, -1);
    EXPECT_EQ(cursor.target(), white_at_bottom ? square(5, 4) : square(4, 5));
    cursor.step(-1, 0);
    EXPECT_EQ(cursor.target(), white_at_bottom ? square(4, 4) : square(5, 5));
    // The board's edge holds it.
    for (int i = 0; i < 10; ++i) cursor.step(-1, 1);
    EXPECT_EQ(cursor.target(), white_at_bottom ? square(1, 1) : square(8, 8));
    // Right past the board's edge is the panel; left again, the board.
    for (int i = 0; i < 8; ++i) cursor.step(1, 0);
    EXPECT_EQ(cursor.target(), key("Esc"));
    cursor.step(0, -1);
    EXPECT_EQ(cursor.target(), key("S"));
    cursor.step(-1, 0);
    EXPECT_EQ(cursor.target(), white_at_bottom ? square(8, 1) : square(1, 8));
  }
}

TEST(ControllerCursor, AKeyStillListedKeepsTheHighlight) {
  ControllerCursor cursor;
  // The window's own keys never keep it from one moment to the next.
  cursor.set_choices(false, true, {"F1", "F12"}, 0);
  EXPECT_EQ(cursor.target(), key("F1"));
  cursor.set_choices(false, true, {"1", "2", "Esc", "F1", "F12"}, 3);
  EXPECT_EQ(cursor.target(), key("1"));
  cursor.set_choices(false, true, {"1", "2", "Esc"}, 3);
  EXPECT_EQ(cursor.target(), key("1"));
  cursor.step(0, 1);
  cursor.step(0, 1);
  cursor.step(0, 1);  // the last key holds it
  EXPECT_EQ(cursor.target(), key("Esc"));
  cursor.set_choices(false, true, {"0", "1", "Esc"}, 3);
  EXPECT_EQ(cursor.target(), key("Esc"));
  // A key no longer listed gives way to the first; no keys, nothing.
  cursor.set_choices(false, true, {"Y", "N"}, 2);
  EXPECT_EQ(cursor.target(), key("Y"));
  cursor.set_choices(false, true, {}, 0);
  EXPECT_EQ(cursor.target(), CursorTarget{});
  // A move asked for brings it to the board, and it stays there through the move's keys.
  cursor.set_choices(true, true, {"S", "Esc"}, 2);
  EXPECT_EQ(cursor.target(), square(5, 2));
  cursor.step(0, -1);
  cursor.set_choices(true, true, {"S"}, 1);
  EXPECT_EQ(cursor.target(), square(5, 3));
  // The computer's turn, then the next move: back on the board, where the highlight was.
  cursor.set_choices(false, true, {"Esc", "S"}, 2);
  EXPECT_EQ(cursor.target(), key("Esc"));
  cursor.set_choices(true, true, {"S", "Esc"}, 2);
  EXPECT_EQ(cursor.target(), square(5, 3));
}

}  // namespace
}  // namespace korvald
