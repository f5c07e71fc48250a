// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
#pragma once
// Draws the game never knew: in standard chess a game ends drawn when a position comes for the
// third time, when the side to move has no move and is not in check, or after fifty moves of
// each side without a capture or a pawn's move. The game scores a stalemate as a win and has no
// memory of the positions before, so it may walk into any of them while far ahead. At the root
// the engine knows the game so far and settles such a move as a draw before the search.

#include <string>
#include <vector>

#include "engine/fast_search.h"
#include "game/chess_position.h"

namespace korvald {

// The position as the repetition rule compares positions: the pieces, the side to move, the
// castling rights and the en passant square, without the clocks.
std::string repetition_key(const ChessPosition& position);

// A score in the game's units, from the mover's side, above which the mover is ahead: measured
// over the committed games against Stockfish, where the engine's own score had to exceed this
// before its games' results were better than a draw.
constexpr int AHEAD_MARGIN = 300;

// The root moves of `position` that draw at once (a third repetition of a position, counting
// the `earlier` positions of the game, oldest first; a stalemate; the fiftieth move of each side
// without a capture or a pawn's move), settled at 0. With `ahead`, also the moves after which
// the other side can draw so at once, settled one unit better for the mover than a sure draw.
std::vector<RootScore> root_draws(const ChessPosition& position,
                                  const std::vector<std::string>& earlier, bool ahead);

}  // namespace korvald
