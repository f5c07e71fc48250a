// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
#pragma once
// Mates in standard chess, proved by trying every defence. The game scores a side left without
// a move the same whether it is mated or stalemated; this tells the two apart, so that the engine
// can say "mate in N" only where there is one, and never stalemate a won game when it can mate.

#include <cstdint>
#include <functional>
#include <optional>

#include "game/chess_position.h"

namespace korvald {

class MateSearch {
 public:
  // `keep_going` is asked every few thousand positions: false abandons the search in hand. A
  // search also gives up after `position_budget` positions. A mate in one is always looked for
  // to its end: it costs no more than a list of moves.
  MateSearch(const ChessPosition& position, std::function<bool()> keep_going,
             std::uint64_t position_budget = DEFAULT_BUDGET);

  // After `move` of the side to move: in how many moves, that move the first, it mates whatever
  // the defence, looking at most `max_moves` ahead. 0 when no such mate exists within reach,
  // nothing when the search was abandoned before it knew.
  std::optional<int> moves_to_mate(const ChessMove& move, int max_moves);
  // After `move`: in how many moves of its own the other side then mates whatever is played, at
  // most `max_moves`; 0 when it cannot within reach, nothing when abandoned.
  std::optional<int> moves_to_be_mated(const ChessMove& move, int max_moves);
  // Does `move` mate within `moves` moves, whatever the defence? Nothing when abandoned.
  std::optional<bool> mates_in(const ChessMove& move, int moves);

  std::uint64_t positions() const { return positions_; }

  static constexpr std::uint64_t DEFAULT_BUDGET = 4'000'000;

 private:
  struct Board;
  std::optional<Board> after(const ChessMove& move) const;
  bool attacker_mates(const Board& b, int moves);
  bool defender_lost(const Board& b, int attacker_moves);
  bool abandoned();

  const ChessPosition& position_;
  std::function<bool()> keep_going_;
  std::uint64_t budget_;
  std::uint64_t positions_ = 0, next_ask_ = 0;
  bool abandoned_ = false;
  bool mate_in_one_only_ = false;  // such a search always runs to its end
};

}  // namespace korvald
