// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
#pragma once
// One layer of the game's board as the rules templates see it. Its castling test is the game's
// own: the probe square and count_*_attackers, as generation has always asked it.

#include "rules/attacks.h"
#include "rules/board_rules.h"
#include "rules/state.h"

namespace korvald {

struct LayerBoard {
  State& s;
  int p;

  int at(int file, int rank) const { return s.board[p][rank][file]; }
  int at_square(int square) const { return at(square_file(square), square_rank(square)); }
  // Compares squares only, not which piece moved. After e7-e5, file 5 with ranks 7 and 5 gives
  // true.
  bool en_passant_allowed(int file, int from_rank, int pawn_rank) const {
    return s.last_from_rank[p] == from_rank && s.last_to_rank[p] == pawn_rank &&
           s.last_to_file[p] == file;
  }
  bool castle_lost(bool white, bool queenside) const {
    const PerLayer& lost =
        white ? (queenside ? s.white_queenside_castle_lost : s.white_kingside_castle_lost)
              : (queenside ? s.black_queenside_castle_lost : s.black_kingside_castle_lost);
    return lost[p] != 0;
  }
  // Const, yet it overwrites the probe square and attacker_count in the state. The counters look
  // at layer s.ply, so p must equal it, as it does in generate_moves and make_move.
  bool attacked(bool by_white, int file, int rank) const {
    s.probe_file = static_cast<i16>(file);
    s.probe_rank = static_cast<i16>(rank);
    if (by_white)
      count_white_attackers(s);
    else
      count_black_attackers(s);
    return s.attacker_count != 0;
  }

  void set(int file, int rank, int piece) { s.board[p][rank][file] = static_cast<i16>(piece); }
  void king_moved(bool white) {
    (white ? s.white_kingside_castle_lost : s.black_kingside_castle_lost)[p] = 1;
    (white ? s.white_queenside_castle_lost : s.black_queenside_castle_lost)[p] = 1;
  }
  void set_king(bool white, int file, int rank) {
    (white ? s.white_king_file : s.black_king_file)[p] = static_cast<i16>(file);
    (white ? s.white_king_rank : s.black_king_rank)[p] = static_cast<i16>(rank);
  }
  void set_last_move(int ff, int fr, int tf, int tr) {
    s.last_from_file[p] = static_cast<i16>(ff);
    s.last_from_rank[p] = static_cast<i16>(fr);
    s.last_to_file[p] = static_cast<i16>(tf);
    s.last_to_rank[p] = static_cast<i16>(tr);
  }
};

}  // namespace korvald
