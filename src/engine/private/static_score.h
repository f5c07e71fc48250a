// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
#pragma once
// The game's two static scorings on a compact board, for the fast search.

#include <array>
#include <cstdint>

#include "rules/compact_board.h"

namespace korvald {

struct PlacedTerms;

// The static score of the position after a move of `mover`, as the game's two scorings give it.
int static_score(const CompactBoard& b, Side mover, int move_number);

// The static scores of the positions one move of `mover` away from a board, each as
// static_score gives it. What the board before the moves tells (its pieces, the terms they
// carry where they stand, each slider's strikes) is worked out once; each position after a move
// works out again only what the squares the move changed can alter.
class ScoresAfterMoves {
 public:
  ScoresAfterMoves(const CompactBoard& before, Side mover, int move_number);

  int score(const CompactBoard& after) const;
  // What score() builds its exchange and mate tests on, for the tests' sake: the same as
  // struck_squares(after).
  StruckSquares struck_squares_after(const CompactBoard& after, int* placed_sum = nullptr) const;

 private:
  Side mover_;
  const PlacedTerms& placed_;  // the terms of mover_'s scoring at move_number_
  std::array<std::int8_t, 64> squares_;
  StruckSquares before_;
  int placed_sum_ = 0;
  std::uint64_t sliders_ = 0;           // the squares of both colours' bishops, rooks and queens
  std::uint64_t slider_strikes_[64]{};  // by square
};

// The key of the move number as the scoring tells it apart: a score depends on it, so a kept
// score's key includes it.
std::uint64_t scoring_key(int move_number);

}  // namespace korvald
