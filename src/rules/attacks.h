// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
#pragma once
// Which pieces of one colour attack the probe square of layer ply, batteries included.

#include "rules/state.h"

namespace korvald {

// attacker_count and least_white_attacker (7 when none).
void count_white_attackers(State& s);
// attacker_count and least_black_attacker (-7 when none).
void count_black_attackers(State& s);
// The check test: the opponent's attackers of the side's king on layer ply, into attacker_count.
void count_king_attackers(State& s, int side);

}  // namespace korvald
