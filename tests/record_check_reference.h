// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
#pragma once
// The straightforward check of a game record, kept as the oracle for the one-pass check: every
// move is looked up in the game's own move list, and each promotion tries all four pieces in
// turn until the rest of the record fits one of them. Its work grows fourfold with every
// promotion, so it serves small records only.

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

#include "backends/headless/quiet_platform.h"
#include "rules/game.h"
#include "rules/generation.h"
#include "rules/move_making.h"
#include "rules/position.h"

namespace korvald::testing {

class ExhaustiveRecordCheck {
 public:
  // Nothing when the check would need more than `budget` moves tried.
  static std::optional<bool> run(const std::vector<int>& moves, std::int64_t budget = INT64_MAX) {
    ExhaustiveRecordCheck check(moves, budget);
    const bool legal = check.replays_from(0);
    if (check.tried_ > budget) return std::nullopt;
    return legal;
  }

 private:
  ExhaustiveRecordCheck(const std::vector<int>& moves, std::int64_t budget)
      : moves_(moves), budget_(budget), scratch_(platform_) {
    set_start_position(scratch_);
    // The computer's promotions need no question; the scratch game asks none.
    scratch_.white_is_computer = scratch_.black_is_computer = 1;
  }

  bool replays_from(std::size_t index) {
    if (index == moves_.size()) return true;
    if (++tried_ > budget_) return false;
    const Side mover = index % 2 == 0 ? WHITE : BLACK;
    scratch_.side_to_move = mover;
    if (!list_legal_moves(scratch_)) return false;  // no legal move at all
    bool listed = false;
    for (int n = 1; n <= scratch_.move_count[2]; ++n)
      listed |= scratch_.move_list[2][n] == moves_[index];
    if (!listed) return false;

    copy_layer_down(scratch_);
    decode_move_code(scratch_, moves_[index]);
    make_move(scratch_);
    const int to_file = scratch_.to_file[2], to_rank = scratch_.to_rank[2];
    const bool promoted =
        std::abs(scratch_.board[1][scratch_.from_rank[2]][scratch_.from_file[2]]) == PAWN &&
        (to_rank == 1 || to_rank == 8);
    const State before = scratch_;
    for (PieceKind kind : {QUEEN, KNIGHT, ROOK, BISHOP}) {
      static_cast<State&>(scratch_) = before;
      if (promoted)
        scratch_.board[2][to_rank][to_file] = static_cast<i16>(mover == WHITE ? kind : -kind);
      scratch_.board[1] = scratch_.board[2];
      copy_layer_facts(scratch_, 2, 1);
      if (replays_from(index + 1)) return true;
      if (!promoted) break;
    }
    return false;
  }

  const std::vector<int>& moves_;
  std::int64_t budget_;
  std::int64_t tried_ = 0;
  QuietPlatform platform_;
  Game scratch_;
};

}  // namespace korvald::testing
