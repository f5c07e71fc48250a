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

// The order a node's moves are searched in: the best key first, of equal keys the earliest in
// the list, each pick swapped into place with the entry it displaces. Keys are never below 0 and
// most are 0: only the entries whose key is above 0 are looked through for a pick, and once they
// are all taken every pick would be the next entry, so the rest is searched as it stands.
class MoveOrder {
 public:
  MoveOrder(const std::array<int, MOVE_LIST_CAPACITY>& keys, int count) {
    for (int i = 0; i < count; ++i) {
      if (keys[i] == 0) continue;
      entry_[keyed_] = static_cast<std::uint8_t>(i);
      key_[keyed_++] = keys[i];
    }
  }

  // Brings the move to be searched n-th (from 0) to entry n of the list.
  void pick(CompactMoveList& list, int n) {
    if (keyed_ == 0) return;
    int best = 0;
    for (int k = 1; k < keyed_; ++k)
      if (key_[k] > key_[best] || (key_[k] == key_[best] && entry_[k] < entry_[best])) best = k;
    const int taken = entry_[best];
    if (taken != n) {
      std::swap(list.moves[taken], list.moves[n]);
      for (int k = 0; k < keyed_; ++k) {
        if (entry_[k] == n) {
          entry_[k] = static_cast<std::uint8_t>(taken);
          break;
        }
      }
    }
    --keyed_;
    entry_[best] = entry_[keyed_];
    key_[best] = key_[keyed_];
  }

 private:
  std::array<std::uint8_t, MOVE_LIST_CAPACITY> entry_;  // where each keyed move stands now
  std::array<int, MOVE_LIST_CAPACITY> key_;
  int keyed_ = 0;
};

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
  void order(const CompactMoveList& list, const CompactBoard& b, CompactMove hint, int height,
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
