// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
#include "standard_chess/root_draws.h"

#include <algorithm>

namespace korvald {
namespace {

// Half-moves without a capture or a pawn's move after which either side may claim the draw.
constexpr int FIFTY_MOVES = 100;

int halfmove_clock(const ChessPosition& position) {
  // The fifth field of the position's FEN.
  const std::string fen = position.fen();
  const std::size_t end = fen.rfind(' ');
  const std::size_t start = fen.rfind(' ', end - 1);
  return std::stoi(fen.substr(start + 1, end - start - 1));
}

// Does the position, just reached, come for the third time or end the fifty moves, given the
// positions before it? A mate on the fiftieth move still wins.
bool repeated_or_fifty(const ChessPosition& position, const std::vector<std::string>& before) {
  const bool draw = halfmove_clock(position) >= FIFTY_MOVES ||
                    std::count(before.begin(), before.end(), repetition_key(position)) >= 2;
  return draw && position.status() != PositionStatus::checkmate;
}

}  // namespace

std::string repetition_key(const ChessPosition& position) {
  const std::string fen = position.fen();
  const std::size_t clocks = fen.rfind(' ', fen.rfind(' ') - 1);
  return fen.substr(0, clocks);
}

std::vector<RootScore> root_draws(const ChessPosition& position,
                                  const std::vector<std::string>& earlier, bool ahead) {
  std::vector<RootScore> draws;
  const Side mover = position.side_to_move();
  std::vector<std::string> before = earlier;
  before.push_back(repetition_key(position));
  for (const ChessMove& move : position.legal_moves()) {
    if (move.promotion != EMPTY && move.promotion != QUEEN) continue;  // the root's one code
    ChessPosition after = position;
    after.play(move);
    const PositionStatus status = after.status();
    const bool draw = status == PositionStatus::stalemate ||
                      (status == PositionStatus::playing && repeated_or_fifty(after, before));
    bool allows_draw = false;
    if (!draw && ahead && status == PositionStatus::playing) {
      before.push_back(repetition_key(after));
      for (const ChessMove& reply : after.legal_moves()) {
        ChessPosition answered = after;
        answered.play(reply);
        if (repeated_or_fifty(answered, before)) {
          allows_draw = true;
          break;
        }
      }
      before.pop_back();
    }
    if (draw) draws.push_back({move.code, 0, ScoreBound::exact});
    // A draw the other side must choose is at worst a draw: one unit above a certain one, so
    // that where every move may draw, the engine still plays on.
    if (allows_draw) draws.push_back({move.code, mover == WHITE ? 1 : -1, ScoreBound::exact});
  }
  return draws;
}

}  // namespace korvald
