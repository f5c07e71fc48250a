// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
#include "platform/board_squares.h"

namespace korvald {

namespace {

// The index 1 to 8 of the span of `size` pixels holding `offset` from the near edge of span 0,
// or 0 outside them all; span 8's far edge is its own, as no later span paints it.
int span_index(int offset, int size) {
  if (offset < size || offset > 9 * size) return 0;
  return offset == 9 * size ? 8 : offset / size;
}

}  // namespace

std::optional<BoardSquare> square_at(int x, int y, bool white_at_bottom) {
  const SquareAnchor origin = square_anchor(0, 0, white_at_bottom);
  const int file = white_at_bottom
                       ? span_index(x - origin.x, BOARD_SQUARE_WIDTH)
                       : span_index(origin.x + BOARD_SQUARE_WIDTH - x, BOARD_SQUARE_WIDTH);
  const int rank = white_at_bottom
                       ? span_index(origin.y - y, BOARD_SQUARE_HEIGHT)
                       : span_index(y - origin.y + BOARD_SQUARE_HEIGHT, BOARD_SQUARE_HEIGHT);
  if (file == 0 || rank == 0) return std::nullopt;
  return BoardSquare{file, rank};
}

}  // namespace korvald
