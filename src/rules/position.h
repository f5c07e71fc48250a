// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
#pragma once
// Opening a board layer and the four-digit move code.

#include "rules/clocks.h"
#include "rules/game.h"
#include "rules/move_code.h"

namespace korvald {

// Layer 1 receives the start position, its king squares and cleared castle-lost flags.
void set_start_position(State& s);
// Copies the kings, last move and castle-lost flags of one layer to another. Written out here:
// every candidate move tried is taken back through it.
inline void copy_layer_facts(const State& from, int from_layer, State& to, int to_layer) {
  static constexpr PerLayer State::*FACTS[] = {&State::white_king_file,
                                               &State::white_king_rank,
                                               &State::black_king_file,
                                               &State::black_king_rank,
                                               &State::last_from_file,
                                               &State::last_from_rank,
                                               &State::last_to_file,
                                               &State::last_to_rank,
                                               &State::white_kingside_castle_lost,
                                               &State::white_queenside_castle_lost,
                                               &State::black_kingside_castle_lost,
                                               &State::black_queenside_castle_lost};
  for (PerLayer State::*table : FACTS) (to.*table)[to_layer] = (from.*table)[from_layer];
}
inline void copy_layer_facts(State& s, int from_layer, int to_layer) {
  copy_layer_facts(s, from_layer, s, to_layer);
}

// Refreshes the clock display, then copies kings, last move and castle-lost flags down a layer.
inline void copy_ply_state(Game& g) {
  update_clock(g);
  copy_layer_facts(g, g.ply - 1, g.ply);
}
// Layer ply becomes a copy of layer ply - 1, with its per-layer state (requires ply >= 2).
inline void copy_layer_down(Game& g) {
  g.board[g.ply] = g.board[g.ply - 1];
  copy_ply_state(g);
}

// Splits a move code into the from/to entries of layer ply.
void decode_move_code(State& s, int code);

}  // namespace korvald
