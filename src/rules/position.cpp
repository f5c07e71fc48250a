// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
#include "rules/position.h"

#include "rules/clocks.h"

namespace korvald {

void set_start_position(State& s) {
  static constexpr i16 HOME_RANK[9] = {0, ROOK, KNIGHT, BISHOP, QUEEN, KING, BISHOP, KNIGHT, ROOK};
  BoardLayer& layer = s.board[1];
  for (int file = 1; file <= 8; ++file) {
    layer[1][file] = HOME_RANK[file];
    layer[2][file] = PAWN;
    for (int rank = 3; rank <= 6; ++rank) layer[rank][file] = EMPTY;
    layer[7][file] = -PAWN;
    layer[8][file] = static_cast<i16>(-HOME_RANK[file]);
  }
  s.white_king_file[1] = 5;
  s.white_king_rank[1] = 1;
  s.black_king_file[1] = 5;
  s.black_king_rank[1] = 8;
  s.white_kingside_castle_lost[1] = 0;
  s.white_queenside_castle_lost[1] = 0;
  s.black_kingside_castle_lost[1] = 0;
  s.black_queenside_castle_lost[1] = 0;
}

void copy_layer_down(Game& g) {
  g.board[g.ply] = g.board[g.ply - 1];
  copy_ply_state(g);
}

void copy_ply_state(Game& g) {
  update_clock(g);
  copy_layer_facts(g, g.ply - 1, g.ply);
}

void copy_layer_facts(State& s, int from_layer, int to_layer) {
  copy_layer_facts(s, from_layer, s, to_layer);
}

void copy_layer_facts(const State& from, int from_layer, State& to, int to_layer) {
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

void decode_move_code(State& s, int code) {
  const MoveSquares m = split_move_code(code);
  s.from_file[s.ply] = static_cast<i16>(m.from_file);
  s.from_rank[s.ply] = static_cast<i16>(m.from_rank);
  s.to_file[s.ply] = static_cast<i16>(m.to_file);
  s.to_rank[s.ply] = static_cast<i16>(m.to_rank);
}

}  // namespace korvald
