#include "moves/move_execution.h"

namespace korvald {

// Placeholder until move execution lands: a plain move only.
void make_move(Game& g) {
  const int p = g.ply;
  auto& layer = g.board[p];
  layer[g.to_rank[p]][g.to_file[p]] = layer[g.from_rank[p]][g.from_file[p]];
  layer[g.from_rank[p]][g.from_file[p]] = 0;
}
void white_king_moved(State&) {}
void black_king_moved(State&) {}
void redraw_kingside_pair(Game&) {}
void redraw_queenside_pair(Game&) {}

}  // namespace korvald
