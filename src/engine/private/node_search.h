// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
#pragma once
// The fast search below the root: an alpha-beta search of the positions after a root move, over
// the compact board, with the game's table of bounds and its static scores kept between moves.

#include <array>
#include <cstdint>
#include <optional>
#include <utility>

#include "engine/bounds_table.h"
#include "engine/private/static_score.h"
#include "engine/private/thinking_keys.h"
#include "rules/compact_board.h"
#include "rules/game.h"

namespace korvald {

constexpr int INFINITE_SCORE = 32768;  // beyond every score a position can have

// Brings the move to be searched n-th to entry n of the list: the best key among entries n
// onward, of equal keys the earliest, swapped into place with its key. Keys are never below 0,
// and `keyed` counts those above 0 among entries n onward: once none is left, every pick would
// be entry n itself, and the rest of the list is searched as it stands.
inline void pick_next_move(CompactMoveList& list, std::array<int, MOVE_LIST_CAPACITY>& keys, int n,
                           int& keyed) {
  if (keyed == 0) return;
  int pick = n;
  for (int i = n + 1; i < list.count; ++i)
    if (keys[i] > keys[pick]) pick = i;
  if (pick != n) {
    std::swap(list.moves[pick], list.moves[n]);
    std::swap(keys[pick], keys[n]);
  }
  --keyed;
}

class NodeSearch {
 public:
  NodeSearch(Game& g, ThinkingKeyboard& keyboard);

  // The score of the position after `mover`'s move with `remaining` half-moves to the depth
  // limit, seen from White: exact inside (alpha, beta), else a bound on the side it fell.
  // `height` counts the half-moves from the root.
  int value(const CompactBoard& b, Side mover, int remaining, int alpha, int beta, int height);

  // One more position: the platform hears of it now and then, the keyboard and the clock are
  // looked at less often.
  void tick();
  // The root's own look at the keyboard before a root move is searched: the move's position is
  // counted where it is searched.
  void tick_before_root_move() {
    ++root_move_ticks_;
    tick();
  }
  // Every position searched: those whose replies were gone through and those scored at the
  // depth limit. A table answer saves the positions below it, and counts as one.
  std::uint64_t nodes() const { return nodes_ - root_move_ticks_ + positions_scored_; }

 private:
  static constexpr int MAX_HEIGHT = 16;

  int static_score_of(const CompactBoard& b, Side mover);
  int static_score_after(const CompactBoard& before, const CompactBoard& after, Side mover,
                         std::optional<ScoresAfterMoves>& scores);
  // The ordering keys of the list's moves; returns how many are not 0.
  int order(const CompactMoveList& list, const CompactBoard& b, CompactMove hint, int height,
            std::array<int, MOVE_LIST_CAPACITY>& keys) const;

  Game& g_;
  ThinkingKeyboard& keyboard_;
  BoundsTable& table_;
  int move_number_;
  std::uint64_t scoring_key_;
  CompactMove killers_[MAX_HEIGHT][2]{};
  std::uint64_t nodes_ = 0;  // paces the keyboard's polls: only positions whose replies are listed
  std::uint64_t root_move_ticks_ = 0, positions_scored_ = 0;
};

}  // namespace korvald
