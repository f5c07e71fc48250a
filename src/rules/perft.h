// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
#pragma once
// Counting the positions the game's own generator reaches: the check of the rules engine
// against known counts, and its speed measure.

#include <cstdint>

#include "rules/game.h"

namespace korvald {

// Deepest count: the root on layer 2 and one layer per half-move, up to layer 8.
constexpr int PERFT_MAX_DEPTH = LAYER_COUNT - 1;

// Number of move sequences of `depth` half-moves from the position on layer 1, counted with
// list_only lists on layers 2 to depth + 1 (a promotion is one move). Requires 1 <= depth <=
// PERFT_MAX_DEPTH (0 otherwise). No legal move at the root ends the game (GameEnded), as in play.
std::int64_t perft(Game& g, int depth);

// The count below one root move: `entry` of the root list that perft's own generation built on
// layer 2 (generate_moves on layer 2 first).
std::int64_t perft_below_root_move(Game& g, int entry, int depth);

}  // namespace korvald
