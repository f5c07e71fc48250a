#include "rules/generation.h"

#include "rules/attacks.h"
#include "rules/board_rules.h"
#include "rules/layer_board.h"
#include "rules/move_making.h"
#include "rules/position.h"

namespace korvald {
namespace {

// Copies back every square between the move's from- and to-square: all that any move changes,
// the rook of a castling and the pawn taken en passant included.
void restore_rectangle(Game& g, int p) {
  const int ff = g.from_file[p], fr = g.from_rank[p], tf = g.to_file[p], tr = g.to_rank[p];
  const int file_low = ff < tf ? ff : tf, file_high = ff < tf ? tf : ff;
  const int rank_low = fr < tr ? fr : tr, rank_high = fr < tr ? tr : fr;
  BoardLayer& layer = g.board[p];
  const BoardLayer& below = g.board[p - 1];
  for (int rank = rank_low; rank <= rank_high; ++rank)
    for (int file = file_low; file <= file_high; ++file) layer[rank][file] = below[rank][file];
}

}  // namespace

bool look_at_keyboard(Game& g) {
  const int key = g.platform.poll_key();
  if (key == ESCAPE_KEY) end_game(GameEnd::escape);
  if (key == 'S' || key == 's') g.tick_sound = g.tick_sound == 0 ? 1 : 0;
  return key != NO_KEY;
}

void generate_moves(Game& g, MoveScorer score) {
  look_at_keyboard(g);
  const int p = g.ply;
  g.move_count[p] = 0;
  copy_layer_down(g);
  g.ply_side = (p + g.side_to_move) % 2 == 0 ? BLACK : WHITE;
  const int sign = g.ply_side == WHITE ? 1 : -1;

  // The scan square lives in locals and reaches try_candidate through cand_*, so the
  // evaluation's deeper generations cannot disturb it.
  auto try_target = [&g, score](int from_file, int from_rank, int to_file, int to_rank) {
    g.cand_from_file = static_cast<i16>(from_file);
    g.cand_from_rank = static_cast<i16>(from_rank);
    g.cand_to_file = static_cast<i16>(to_file);
    g.cand_to_rank = static_cast<i16>(to_rank);
    try_candidate(g, score);
  };
  scan_candidates(LayerBoard{g, p}, sign, try_target,
                  [&g, p] { return g.any_move_probe == 1 && g.move_count[p] > 0; });
  if (p == 2 && g.move_count[p] == 0) end_game(GameEnd::no_legal_move);  // mate or stalemate
}

bool list_legal_moves(Game& g) {
  g.ply = ROOT_LAYER;
  g.list_only = 1;
  bool listed = true;
  try {
    generate_moves(g);
  } catch (const GameEnded&) {
    listed = false;
  }
  // The computer's own generations score their moves.
  g.list_only = 0;
  return listed;
}

void try_candidate(Game& g, MoveScorer score) {
  const int p = g.ply;
  g.from_file[p] = g.cand_from_file;
  g.from_rank[p] = g.cand_from_rank;
  g.to_file[p] = g.cand_to_file;
  g.to_rank[p] = g.cand_to_rank;
  make_move(g);

  count_king_attackers(g, g.ply_side);

  if (g.attacker_count == 0) {
    const int entry = list_entry_for_next_move(g.move_count[p]);
    g.move_count[p] = static_cast<i16>(entry);
    g.move_list[p][entry] = static_cast<i16>(
        encode_move_code(g.from_file[p], g.from_rank[p], g.to_file[p], g.to_rank[p]));
    if (g.any_move_probe != 1 && g.list_only != 1) {
      assert(score != nullptr);
      score(g);
      g.move_score[p][entry] = g.eval_score;
    }
  }

  restore_rectangle(g, p);
  copy_ply_state(g);
}

}  // namespace korvald
