#pragma once
// The static terms of the two scorings, shared by the straightforward and the fast search so
// that both score every position alike.

#include <array>

#include "rules/attack_rules.h"
#include "rules/state.h"

namespace korvald {

constexpr int rank_bit(int rank) { return 1 << rank; }

// A term that came to depend on anything but the position and the move number (the level, say)
// would have to enter scoring_key too: the fast search keeps static scores from one move to the
// next under that key, and would otherwise hand back a score from another setting.
//
// The terms in which the two scorings differ. The side that has just moved carries the large
// en-prise terms, the side to move the small ones and the mate test. The other differences (the
// Black minor pieces' edge ranks, the White king's move limit, the seventh-rank pawn bonus after
// White only) are deliberate: they are the game's own scoring.
struct StaticTerms {
  // By kind, pawn (1) to queen (5); kings have none.
  std::array<int, 6> white_en_prise;
  std::array<int, 6> black_en_prise;
  int white_pawn_on_seventh;  // on top of whichever base value applies
  int black_pawn_on_second;
  int white_king_move_limit;  // the White king off rank 1 costs 5 before this move number
  // A Black knight or bishop: +2 on files 1 and 8 or these ranks, +1 on files 2 and 7 or these.
  int black_minor_outer_ranks;
  int black_minor_inner_ranks;
  Side side_to_move;  // whose king gets the mate test
};

constexpr StaticTerms AFTER_WHITE = {
    .white_en_prise = {0, -13, -50, -50, -180, -500},
    .black_en_prise = {0, 3, 5, 5, 9, 11},
    .white_pawn_on_seventh = 2,
    .black_pawn_on_second = -3,
    .white_king_move_limit = 10,
    .black_minor_outer_ranks = rank_bit(8),
    .black_minor_inner_ranks = rank_bit(1) | rank_bit(7),
    .side_to_move = BLACK,
};

constexpr StaticTerms AFTER_BLACK = {
    .white_en_prise = {0, -4, -6, -6, -10, -11},
    .black_en_prise = {0, 12, 50, 50, 180, 500},
    .white_pawn_on_seventh = 0,
    .black_pawn_on_second = 0,
    .white_king_move_limit = 15,
    .black_minor_outer_ranks = rank_bit(1) | rank_bit(8),
    .black_minor_inner_ranks = rank_bit(2) | rank_bit(7),
    .side_to_move = WHITE,
};

constexpr int BLACK_KING_MOVE_LIMIT = 10;
// A pawn is worth its base plus the ranks it has come: White's 25 plus its rank, Black's 28 less
// its rank, so a pawn on its home rank is worth 27 to White and 21 to Black. The two bases do not
// mirror each other: the difference is the game's own scoring, kept as it is, and the reason the
// start position scores in White's favour.
constexpr int WHITE_PAWN_BASE = 25, BLACK_PAWN_BASE = 28;
// A pawn on the a- or h-file is worth a flat 20 until this move number has passed.
constexpr int EDGE_PAWN_VALUE = 20;
constexpr int EDGE_PAWN_MOVE_LIMIT = 15;
constexpr int MINOR_VALUE = 150, ROOK_VALUE = 500, QUEEN_VALUE = 1500;

// From this move number on, no term of either scoring changes any more.
constexpr int SCORING_SETTLED_MOVE = EDGE_PAWN_MOVE_LIMIT + 1;
static_assert(AFTER_WHITE.white_king_move_limit <= SCORING_SETTLED_MOVE &&
              AFTER_BLACK.white_king_move_limit <= SCORING_SETTLED_MOVE &&
              BLACK_KING_MOVE_LIMIT <= SCORING_SETTLED_MOVE);

// The move number as far as the scoring can tell it apart.
constexpr int scoring_move_number(int move_number) {
  return move_number < 0                      ? 0
         : move_number > SCORING_SETTLED_MOVE ? SCORING_SETTLED_MOVE
                                              : move_number;
}

inline bool pawn_counts_advance(int file, int move_number) {
  return (file > 1 && file < 8) || move_number > EDGE_PAWN_MOVE_LIMIT;
}

// White knights and bishops lose 2 on files 1 and 8 or rank 1, and 1 on files 2 and 7 or ranks 2
// and 8; the two conditions may both apply.
inline int white_minor_edges(int file, int rank) {
  int terms = 0;
  if (file == 1 || file == 8 || rank == 1) terms -= 2;
  if (file == 2 || file == 7 || rank == 2 || rank == 8) terms -= 1;
  return terms;
}

inline int black_minor_edges(const StaticTerms& terms, int file, int rank) {
  int sum = 0;
  if (file == 1 || file == 8 || (terms.black_minor_outer_ranks & rank_bit(rank))) sum += 2;
  if (file == 2 || file == 7 || (terms.black_minor_inner_ranks & rank_bit(rank))) sum += 1;
  return sum;
}

// The game's exchange test: is the piece left en prise? attackers.least(white_attackers) is the
// least kind among the attackers of one colour on its square (NO_ATTACKER when none) and
// attackers.count(white_attackers) their number; the defenders are looked at only when the
// attackers alone do not decide, and the numbers only when the least kinds are equal. A bishop
// counts as a knight beside a pawn, knight or bishop.
template <typename Attackers>
bool piece_en_prise(int piece, Attackers& attackers) {
  const bool white = piece > 0;
  const int value = white ? piece : -piece;
  const bool pawn_or_minor = value <= BISHOP;

  int a = attackers.least(!white);
  if (a == NO_ATTACKER) return false;
  if (pawn_or_minor && a == BISHOP) a = KNIGHT;
  if ((value == KNIGHT || value == BISHOP) && a == PAWN) return true;
  if (value == ROOK && a < ROOK) return true;
  if (value == QUEEN && a < QUEEN) return true;

  int d = attackers.least(white);
  if (d == NO_ATTACKER) return true;
  if (pawn_or_minor && d == BISHOP) d = KNIGHT;
  if (a > d) return false;
  if (a == d && attackers.count(!white) <= attackers.count(white)) return false;
  return true;
}

// Attackers for piece_en_prise from a tally of each colour, each made once at its first use:
// tally(white_attackers) gives an AttackTally.
template <typename Tally>
struct TalliedAttackers {
  explicit TalliedAttackers(Tally count) : tally(count) {}

  Tally tally;
  AttackTally made[2]{};
  bool known[2] = {false, false};

  const AttackTally& of(bool white_attackers) {
    if (!known[white_attackers]) {
      made[white_attackers] = tally(white_attackers);
      known[white_attackers] = true;
    }
    return made[white_attackers];
  }
  int least(bool white_attackers) { return of(white_attackers).least_kind; }
  int count(bool white_attackers) { return of(white_attackers).count; }
};

// The terms of one piece on (file, rank). The board tests are the caller's: mate_test(side) for
// the king of the side to move, en_prise() for the piece itself, each run only where it counts.
template <typename MateTest, typename EnPrise>
int piece_terms(const StaticTerms& terms, int move_number, int piece, int file, int rank,
                MateTest mate_test, EnPrise en_prise) {
  int sum = 0;
  switch (piece) {
    case PAWN:
      sum = pawn_counts_advance(file, move_number) ? WHITE_PAWN_BASE + rank : EDGE_PAWN_VALUE;
      if (rank == 7) sum += terms.white_pawn_on_seventh;
      break;
    case KNIGHT:
    case BISHOP:
      sum = MINOR_VALUE + white_minor_edges(file, rank);
      break;
    case ROOK:
      sum = ROOK_VALUE;
      break;
    case QUEEN:
      sum = QUEEN_VALUE;
      break;
    case KING:
      if (move_number < terms.white_king_move_limit && rank != 1) sum -= 5;
      if (terms.side_to_move == WHITE) sum += mate_test(WHITE);
      return sum;
    case -PAWN:
      sum = pawn_counts_advance(file, move_number) ? rank - BLACK_PAWN_BASE : -EDGE_PAWN_VALUE;
      if (rank == 2) sum += terms.black_pawn_on_second;
      break;
    case -KNIGHT:
    case -BISHOP:
      sum = -MINOR_VALUE + black_minor_edges(terms, file, rank);
      break;
    case -ROOK:
      sum = -ROOK_VALUE;
      break;
    case -QUEEN:
      sum = -QUEEN_VALUE;
      break;
    case -KING:
      if (terms.side_to_move == BLACK) sum += mate_test(BLACK);
      if (move_number < BLACK_KING_MOVE_LIMIT && rank != 8) sum += 5;
      return sum;
    default:
      return 0;
  }
  if (en_prise()) sum += piece > 0 ? terms.white_en_prise[piece] : terms.black_en_prise[-piece];
  return sum;
}

}  // namespace korvald
