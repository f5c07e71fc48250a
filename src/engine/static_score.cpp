#include "engine/private/static_score.h"

#include <bit>

#include "engine/evaluation.h"
#include "engine/private/static_terms.h"
#include "rules/hash_keys.h"

namespace korvald {
namespace {

static_assert(SCORING_SETTLED_MOVE < MOVE_NUMBER_KEYS, "every move number the scoring tells apart");

// The king of the side to move, attacked or not.
int mate_test(const CompactBoard& b, Side king_side, bool attacked) {
  if (!attacked) return 0;
  const int magnitude = has_legal_move(b, king_side) ? CHECK_SCORE : MATE_SCORE;
  return king_side == WHITE ? -magnitude : magnitude;
}

// The attackers of one square for the exchange test: the least kind from the struck squares, and
// the full count only where the test compares numbers.
struct BoardAttackers {
  const CompactBoard& b;
  const StruckSquares& struck;
  int square;

  int least(bool white_attackers) const {
    return least_attacker(b, struck, white_attackers, square);
  }
  int count(bool white_attackers) const {
    return count_attackers(b, struck, white_attackers, square).count;
  }
};

}  // namespace

int static_score(const CompactBoard& b, Side mover, int move_number) {
  const StaticTerms& terms = mover == WHITE ? AFTER_WHITE : AFTER_BLACK;
  const StruckSquares struck = struck_squares(b);
  int sum = 0;
  // Kind by kind: the terms of one kind follow one another.
  for (int piece = -KING; piece <= KING; ++piece) {
    if (piece == EMPTY) continue;
    for (std::uint64_t pieces = struck.of(piece); pieces != 0; pieces &= pieces - 1) {
      const int square = std::countr_zero(pieces);
      const std::uint64_t bit = std::uint64_t{1} << square;
      sum += piece_terms(
          terms, move_number, piece, square_file(square), square_rank(square),
          [&](Side king_side) {
            return mate_test(b, king_side, (struck.struck[king_side == BLACK] & bit) != 0);
          },
          [&] {
            // Most pieces stand unattacked, and only an attacked one needs its attackers counted.
            if ((struck.struck[piece < 0] & bit) == 0) return false;
            BoardAttackers attackers{b, struck, square};
            return piece_en_prise(piece, attackers);
          });
    }
  }
  return stored_score(sum);
}

std::uint64_t scoring_key(int move_number) {
  return move_number_key(scoring_move_number(move_number));
}

}  // namespace korvald
