// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
#include "rules/position.h"

namespace korvald {

// The last-move entries, side_to_move and move_number keep their values here.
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

// Writes at the current ply, so ply must be set first, as count_below_move does. For 5254 the
// entries become 5, 52 - 50 = 2, 525 - 500 - 20 = 5 and 5254 - 5000 - 200 - 50 = 4.
void decode_move_code(State& s, int code) {
  const MoveSquares m = split_move_code(code);
  s.from_file[s.ply] = static_cast<i16>(m.from_file);
  s.from_rank[s.ply] = static_cast<i16>(m.from_rank);
  s.to_file[s.ply] = static_cast<i16>(m.to_file);
  s.to_rank[s.ply] = static_cast<i16>(m.to_rank);
}

}  // namespace korvald
