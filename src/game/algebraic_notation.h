// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
#pragma once
// Standard algebraic notation, as chess players write and read moves: the PGN of a saved game
// and the moves listed beside the screen both write it here.

#include <string>

#include "game/chess_position.h"

namespace korvald {

// A legal move of the position: the piece, only as much of the from-square as tells it from a
// twin, "x" for a capture, "=Q" for a promotion, "+" or "#".
std::string san(const ChessPosition& position, const ChessMove& move);
// The same without the "+" or "#", as a reader matches what it is given.
std::string san_without_check(const ChessPosition& position, const ChessMove& move);

}  // namespace korvald
