#include "rules/move_making.h"

#include "rules/layer_board.h"
#include "rules/move_making_rules.h"

namespace korvald {
namespace {

// Layer ply, with the repaints and the promotion question of layer 1.
struct ShownLayer : LayerBoard {
  Game& g;
  const BoardView& view;

  void paint(int file, int rank) {
    if (p == 1 && view.paint_square) view.paint_square(g, file, rank);
  }
  int promotion_kind(int to_rank) {
    // The rank reached tells the side: 8 is White promoting, 1 is Black. A computer's pawn
    // therefore becomes a queen without a question.
    const bool computer_promotes =
        (to_rank == 8 && g.white_is_computer == 1) || (to_rank == 1 && g.black_is_computer == 1);
    if (p == 1 && !computer_promotes && view.ask_promotion_piece)
      return view.ask_promotion_piece(g);
    return QUEEN;
  }
};

}  // namespace

void make_move(Game& g, const BoardView& view) {
  const int p = g.ply;
  ShownLayer layer{{g, p}, g, view};
  make_move_on(layer, g.from_file[p], g.from_rank[p], g.to_file[p], g.to_rank[p]);
}

}  // namespace korvald
