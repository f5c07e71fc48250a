// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
#pragma once
// Making a move over any board (rules/board_rules.h).

#include "rules/board_rules.h"

namespace korvald {

// ---- Making a move ------------------------------------------------------------------------------

// The move (ff, fr) to (tf, tr) made on the board: a king move loses both castlings, a pawn's
// diagonal step onto an empty square takes en passant, any other piece onto a king's square is
// castling of that king's side (king and rook change places toward the rook), and a pawn reaching
// its last rank becomes promotion_kind(). The board repaints each changed square after changing
// it, in the order the game always painted them.
template <typename Board>
inline void make_move_on(Board& b, int ff, int fr, int tf, int tr) {
  const int mover = b.at(ff, fr), target = b.at(tf, tr);
  const int mover_kind = mover < 0 ? -mover : mover;
  const int target_kind = target < 0 ? -target : target;

  bool plain = true;
  if (mover_kind == KING) {
    // Only the king's moves lose castling, never a rook's: deliberate, as the game always played.
    b.king_moved(mover == KING);
  } else if (mover_kind == PAWN && ff != tf && target_kind == EMPTY) {
    // En passant: the passed pawn stands beside the from-square.
    b.set(tf, tr, mover);
    b.set(ff, fr, EMPTY);
    const int passed_rank = tr == 3 ? 4 : 5;
    b.set(tf, passed_rank, EMPTY);
    b.paint(tf, passed_rank);
    b.paint(ff, fr);
    b.paint(tf, tr);
    plain = false;
  } else if (target_kind == KING) {
    const bool black = target == -KING;
    const int home_rank = black ? 8 : 1, sign = black ? -1 : 1;
    b.set(ff, home_rank, EMPTY);
    b.set(5, home_rank, EMPTY);
    if (black) {
      b.paint(5, home_rank);
      b.paint(ff, home_rank);
    } else {
      b.paint(ff, home_rank);
      b.paint(5, home_rank);
    }
    const bool queenside = ff == 1;
    const int king_file = queenside ? 3 : 7, rook_file = queenside ? 4 : 6;
    b.set(king_file, home_rank, KING * sign);
    b.set(rook_file, home_rank, ROOK * sign);
    const int first_filled = queenside ? 3 : 6;
    b.paint(first_filled, home_rank);
    b.paint(first_filled + 1, home_rank);
    b.king_moved(!black);
    b.set_king(!black, king_file, home_rank);
    plain = false;
  } else if (mover_kind == PAWN && (tr == 1 || tr == 8)) {
    const int kind = b.promotion_kind(tr);
    b.set(ff, fr, tr == 8 ? kind : -kind);
  }

  if (plain) {
    b.set(tf, tr, b.at(ff, fr));
    b.set(ff, fr, EMPTY);
    b.paint(ff, fr);
    b.paint(tf, tr);
  }

  b.set_last_move(ff, fr, tf, tr);
  const int arrived = b.at(tf, tr);
  if (arrived == KING)
    b.set_king(true, tf, tr);
  else if (arrived == -KING)
    b.set_king(false, tf, tr);
}

}  // namespace korvald
