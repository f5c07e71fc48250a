#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
// Where the game draws the board's squares on its screen, in screen pixels: the board drawing
// paints them there, and a front end turns a pointed pixel back into the square under it.

#include <optional>

namespace korvald {

constexpr int BOARD_SQUARE_WIDTH = 24;   // anchored at the left edge; neighbours share an edge
constexpr int BOARD_SQUARE_HEIGHT = 18;  // anchored at the bottom edge

// A square's left and bottom edges.
struct SquareAnchor {
  int x = 0, y = 0;
};

// With White at the bottom files run left to right and ranks upward; with Black, the other way.
constexpr SquareAnchor square_anchor(int file, int rank, bool white_at_bottom) {
  if (white_at_bottom) return {24 * file + 40, 166 - 18 * rank};
  return {256 - 24 * file, 18 * rank + 4};
}

struct BoardSquare {
  int file = 0, rank = 0;
  friend bool operator==(const BoardSquare&, const BoardSquare&) = default;
};

// The square that shows the screen pixel (x, y), or none off the board. A pixel on the edge two
// squares share is the later one's (higher file or rank), as the drawing paints it last.
std::optional<BoardSquare> square_at(int x, int y, bool white_at_bottom);

}  // namespace korvald
