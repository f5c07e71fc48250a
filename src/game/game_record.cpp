// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
#include "game/game_record.h"

#include "platform/number_format.h"
#include "rules/position.h"
#include "rules/screen_layout.h"

namespace korvald {

void replay_record(Game& g) {
  const int n = g.move_number;
  g.book_active = 0;
  tell(g, GameNews::board_drawing);
  new_game_board(g);
  tell(g, GameNews::board_set);
  g.move_number = static_cast<i16>(n - 1);
  g.screen().print_at(MOVE_NUMBER_CELL, number_text(g.move_number));
  g.ply = 1;
  for (int m = 1; m <= n - 2; ++m) {
    for (int side = WHITE; side <= BLACK; ++side) {
      decode_move_code(g, g.move_history[side][m]);
      make_move(g, ON_SCREEN);
      tell(g, GameNews::move_replayed);
    }
  }
  if (g.side_to_move != WHITE && n >= 2) {
    decode_move_code(g, g.move_history[WHITE][n - 1]);
    make_move(g, ON_SCREEN);
    tell(g, GameNews::move_replayed);
  }
}

}  // namespace korvald
