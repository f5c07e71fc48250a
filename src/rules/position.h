// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
#pragma once
// Opening a board layer and the four-digit move code.

#include "rules/game.h"
#include "rules/move_code.h"

namespace korvald {

// Layer 1 receives the start position, its king squares and cleared castle-lost flags.
void set_start_position(State& s);
// Layer ply becomes a copy of layer ply - 1, with its per-layer state (requires ply >= 2).
void copy_layer_down(Game& g);
// Refreshes the clock display, then copies kings, last move and castle-lost flags down a layer.
void copy_ply_state(Game& g);
// Copies the kings, last move and castle-lost flags of one layer to another.
void copy_layer_facts(State& s, int from_layer, int to_layer);
void copy_layer_facts(const State& from, int from_layer, State& to, int to_layer);

// Splits a move code into the from/to entries of layer ply.
void decode_move_code(State& s, int code);

}  // namespace korvald
