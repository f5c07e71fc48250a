/*
 * Scores a position from White's side by mapping the attackers of both colours once and summing
 * the terms of each piece. The maps serve both the mate test and the en-prise test, so neither has
 * to scan the board for attackers again.
 */
#include "engine/static_score.h"

#include "engine/evaluation.h"
#include "engine/static_terms.h"
#include "rules/hash_keys.h"

namespace korvald {
namespace {

static_assert(SCORING_SETTLED_MOVE < MOVE_NUMBER_KEYS, "every move number the scoring tells apart");

// The king of the side to move stands attacked `checks` times.
int mate_test(const CompactBoard& b, Side king_side, int checks) {
  if (checks == 0) return 0;
  // An attacked king with a legal move left costs its side CHECK_SCORE, one without costs
  // MATE_SCORE; the sign is negative when the king is White's.
  const int magnitude = has_legal_move(b, king_side) ? CHECK_SCORE : MATE_SCORE;
  return king_side == WHITE ? -magnitude : magnitude;
}

}  // namespace

int static_score(const CompactBoard& b, Side mover, int move_number) {
  const StaticTerms& terms = mover == WHITE ? AFTER_WHITE : AFTER_BLACK;
  AttackMap attackers[2];  // [0] Black's, [1] White's
  map_attackers(b, attackers[1], attackers[0]);
  int sum = 0;
  for (int square = 0; square < 64; ++square) {
    const int piece = b.squares[square];
    if (piece == EMPTY) continue;
    const int file = square_file(square), rank = square_rank(square);
    sum += piece_terms(
        terms, move_number, piece, file, rank,
        [&](Side king_side) {
          return mate_test(b, king_side, attackers[king_side == BLACK][square].count);
        },
        [&] {
          // piece_en_prise asks for the defenders only if the attackers alone do not decide.
          return piece_en_prise(
              piece, [&](bool white_attackers) { return attackers[white_attackers][square]; });
        });
  }
  return stored_score(sum);
}

std::uint64_t scoring_key(int move_number) {
  return move_number_key(scoring_move_number(move_number));
}

}  // namespace korvald
