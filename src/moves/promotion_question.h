// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
#pragma once
// The question a person's pawn asks on reaching its last rank.

#include "rules/game.h"

namespace korvald {

// Asks "B, N, R, or Q?" on row 22 until one of the eight answers comes; the piece kind chosen.
int ask_promotion_piece(Game& g);

}  // namespace korvald
