// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
#pragma once
// The exhaustive check of a game record as an oracle for the one-pass check, where the two must
// agree: the exhaustive one finishes within its budget, and no position of the record can give
// the side to move more moves than the game's 79-entry list keeps. (With the list full and a
// promoted piece's kind still open, the one-pass check judges a move by the rules alone.)

#include <cstdint>
#include <optional>
#include <vector>

#include "../tests/record_check_reference.h"
#include "game/saved_game.h"
#include "rules/compact_board.h"
#include "rules/position.h"

namespace korvald::fuzzing {

// Replays the squares the pieces stand on (the same whatever the promoted pieces are) and bounds
// each side's moves with every promoted piece counted as a queen and a knight at once.
inline bool lists_may_overflow(const std::vector<int>& moves) {
  State start;
  set_start_position(start);
  CompactBoard b;
  board_from_layer(start, 1, b);
  std::uint64_t promoted = 0;
  for (std::size_t i = 0; i <= moves.size(); ++i) {
    const Side side = i % 2 == 0 ? WHITE : BLACK;
    int bound = candidate_count(b, side);
    for (int square = 0; square < 64; ++square)
      if ((promoted >> square & 1) && b.squares[square] * (side == WHITE ? 1 : -1) > 0) bound += 8;
    if (bound > MOVE_LIST_CAPACITY) return true;
    if (i == moves.size()) break;
    const std::optional<CompactMove> m = compact_move_of(moves[i]);
    if (!m) break;
    const int from = m->from, to = m->to, to_rank = square_rank(to);
    if (b.squares[from] * (side == WHITE ? 1 : -1) <= 0) break;
    const bool promotes =
        (b.squares[from] == PAWN || b.squares[from] == -PAWN) && (to_rank == 1 || to_rank == 8);
    const bool was_promoted = promoted >> from & 1;
    make_move(b, *m);
    promoted &= ~(std::uint64_t{1} << from | std::uint64_t{1} << to);
    if ((promotes || was_promoted) && b.squares[to] != EMPTY) promoted |= std::uint64_t{1} << to;
  }
  return false;
}

inline std::optional<bool> exhaustive_verdict(const std::vector<int>& moves, std::int64_t budget) {
  if (lists_may_overflow(moves)) return std::nullopt;
  return korvald::testing::ExhaustiveRecordCheck::run(moves, budget);
}

}  // namespace korvald::fuzzing
