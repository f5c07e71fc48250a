// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
#include "rules/generation.h"

#include "rules/attack_rules.h"
#include "rules/attacks.h"
#include "rules/candidate_rules.h"
#include "rules/clocks.h"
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

// The side's king stands attacked on layer p, counted without touching the probe square.
bool king_attacked(Game& g, int p, Side side) {
  const bool white = side == WHITE;
  const int file = white ? g.white_king_file[p] : g.black_king_file[p];
  const int rank = white ? g.white_king_rank[p] : g.black_king_rank[p];
  return is_attacked(LayerBoard{g, p}, !white, file, rank);
}

// Whether the candidate on layer p surely leaves the own king unattacked, when it stood
// unattacked before.
bool surely_leaves_king_safe(Game& g, int p, int ff, int fr, int tf, int tr) {
  const bool white = g.board[p][fr][ff] > 0;
  return surely_keeps_king_safe(
      LayerBoard{g, p}, white ? g.white_king_file[p] : g.black_king_file[p],
      white ? g.white_king_rank[p] : g.black_king_rank[p], ff, fr, tf, tr);
}

// Lists the legal move of layer p's entries, scored with the move made unless only the list
// or the probe was asked for.
void keep_legal_move(Game& g, int p, MoveScorer score) {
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

// The state the king's test leaves when it finds no attacker: the probe on the mover's king.
void probe_unattacked_king(Game& g, int p) {
  if (g.ply_side == WHITE) {
    g.probe_file = g.white_king_file[p];
    g.probe_rank = g.white_king_rank[p];
    g.least_black_attacker = -NO_ATTACKER;
  } else {
    g.probe_file = g.black_king_file[p];
    g.probe_rank = g.black_king_rank[p];
    g.least_white_attacker = NO_ATTACKER;
  }
  g.attacker_count = 0;
}

// try_candidate of (ff, fr) to (tf, tr), the candidate already in cand_*, with the king's test
// left out where the move cannot uncover the king: the state is left as the test would leave
// it, with the probe on the king and no attacker.
void try_candidate_on(Game& g, MoveScorer score, bool king_was_safe, int ff, int fr, int tf,
                      int tr) {
  const int p = g.ply;
  const bool surely_safe = king_was_safe && surely_leaves_king_safe(g, p, ff, fr, tf, tr);
  g.from_file[p] = static_cast<i16>(ff);
  g.from_rank[p] = static_cast<i16>(fr);
  g.to_file[p] = static_cast<i16>(tf);
  g.to_rank[p] = static_cast<i16>(tr);
  // Unscored, a move that surely keeps the king safe is not made at all: deeper than layer 1 a
  // move paints nothing and asks nothing, nothing would look at the layer with it made, and
  // taking it back would leave the layer as it is. The listing and the clock's refresh of the
  // layer's reopening remain.
  const bool made = !surely_safe || (g.any_move_probe != 1 && g.list_only != 1);
  if (made) make_move(g);
  if (surely_safe)
    probe_unattacked_king(g, p);
  else
    count_king_attackers(g, g.ply_side);
  if (g.attacker_count == 0) keep_legal_move(g, p, score);
  if (made) {
    restore_rectangle(g, p);
    copy_ply_state(g);
  } else {
    update_clock(g);
  }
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
  const bool king_was_safe = !king_attacked(g, p, static_cast<Side>(g.ply_side));
  auto try_target = [&g, score, king_was_safe](int from_file, int from_rank, int to_file,
                                               int to_rank) {
    g.cand_from_file = static_cast<i16>(from_file);
    g.cand_from_rank = static_cast<i16>(from_rank);
    g.cand_to_file = static_cast<i16>(to_file);
    g.cand_to_rank = static_cast<i16>(to_rank);
    try_candidate_on(g, score, king_was_safe, from_file, from_rank, to_file, to_rank);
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
  try_candidate_on(g, score, false, g.cand_from_file, g.cand_from_rank, g.cand_to_file,
                   g.cand_to_rank);
}

}  // namespace korvald
