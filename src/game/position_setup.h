// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
#pragma once
// A position entered square by square, played from with the computer's side to move.

#include "rules/game.h"

namespace korvald {

// Asks for every square, the computer's side and the level, and draws the board; the side that
// moves first (the computer's). A position that cannot be played is refused with an explanation
// screen, and the game ends.
Side set_up_position(Game& g);

// The same set-up for a position given whole (layer 1 of `given`, as a FEN reads it: a king a
// side, no pawn on a last rank): only the computer's side and the level are asked. Castle-lost
// flags come with the position, and its en passant chance when the computer plays the side to
// move.
Side set_up_given_position(Game& g, const State& given);

}  // namespace korvald
