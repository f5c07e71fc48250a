#include "engine/evaluation.h"

#include <array>

#include "engine/private/static_terms.h"
#include "rules/attacks.h"
#include "rules/generation.h"

namespace korvald {
namespace {

// The exchange test for the piece on the probe square of layer ply, counted by the game's own
// count_white_attackers and count_black_attackers.
bool en_prise(State& s, int piece) {
  TalliedAttackers attackers([&s](bool white_attackers) {
    if (white_attackers) {
      count_white_attackers(s);
      return AttackTally{s.attacker_count, s.least_white_attacker};
    }
    count_black_attackers(s);
    return AttackTally{s.attacker_count, -s.least_black_attacker};
  });
  return piece_en_prise(piece, attackers);
}

// The king of the side to move stands on the probe square: mated or in check, from White's view.
int mate_test(Game& g, Side king_side) {
  if (king_side == WHITE)
    count_black_attackers(g);
  else
    count_white_attackers(g);
  if (g.attacker_count == 0) return 0;
  const i16 kept_file = g.probe_file, kept_rank = g.probe_rank;
  g.any_move_probe = 1;
  search_replies(g);
  g.any_move_probe = 0;
  g.probe_file = kept_file;
  g.probe_rank = kept_rank;
  const int magnitude = g.move_count[g.ply + 1] == 0 ? MATE_SCORE : CHECK_SCORE;
  return king_side == WHITE ? -magnitude : magnitude;
}

// Material, advance, placement, pieces en prise and the mate test, summed over layer ply.
void score_statically(Game& g, const StaticTerms& terms) {
  int sum = 0;
  for (int file = 1; file <= 8; ++file) {
    for (int rank = 1; rank <= 8; ++rank) {
      g.probe_file = static_cast<i16>(file);
      g.probe_rank = static_cast<i16>(rank);
      g.eval_piece = g.board[g.ply][rank][file];
      if (g.eval_piece == EMPTY) continue;
      sum += piece_terms(
          terms, g.move_number, g.eval_piece, file, rank,
          [&g](Side king_side) { return mate_test(g, king_side); },
          [&g] { return en_prise(g, g.eval_piece); });
    }
  }
  g.eval_score = stored_score(sum);
}

}  // namespace

void evaluate_after_white(Game& g) {
  if (g.ply != g.level_depth) {
    search_replies(g);
    g.eval_score = g.reply_min;  // Black answers with the reply worst for White
    return;
  }
  score_statically(g, AFTER_WHITE);
}

void evaluate_after_black(Game& g) {
  if (g.ply != g.level_depth) {
    search_replies(g);
    g.eval_score = g.reply_max;
    return;
  }
  score_statically(g, AFTER_BLACK);
}

void score_move(Game& g) {
  if (g.ply_side == WHITE)
    evaluate_after_white(g);
  else
    evaluate_after_black(g);
}

// Generation and evaluation call each other down to layer level_depth: this is the recursion of
// the straightforward search.
void search_replies(Game& g) {
  // The frame lives on the stack of this call, one per layer in use.
  const GenerationFrame frame = g;
  ++g.ply;
  generate_moves(g, score_move);
  g.ply_side = static_cast<i16>(3 - g.ply_side);
  --g.ply;
  static_cast<GenerationFrame&>(g) = frame;

  // Mate and stalemate alike score the full amount for the side that has just moved; the game
  // never told them apart, deliberately kept. The max and min start from that amount, so a
  // static score past it (a board of queens) passes up as that amount.
  g.reply_max = -NO_REPLY_SCORE;
  g.reply_min = NO_REPLY_SCORE;
  const int replies = g.move_count[g.ply + 1];
  for (int n = 1; n <= replies; ++n) {
    const i16 score = g.move_score[g.ply + 1][n];
    if (score > g.reply_max) g.reply_max = score;
    if (score < g.reply_min) g.reply_min = score;
  }
}

}  // namespace korvald
