#include "display/board_drawing.h"

#include "rules/position.h"

namespace korvald {

// Placeholder until the board drawing lands.
void new_game_board(Game& g) {
  g.screen().clear();
  set_start_position(g);
  draw_board(g);
}
void draw_board(Game&) {}
void draw_square(Game& g, int file, int rank) {
  g.draw_file = static_cast<i16>(file);
  g.draw_rank = static_cast<i16>(rank);
}

}  // namespace korvald
