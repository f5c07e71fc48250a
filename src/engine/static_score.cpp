// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
#include "engine/private/static_score.h"

#include <array>
#include <bit>
#include <cstdint>

#include "engine/evaluation.h"
#include "engine/private/static_terms.h"
#include "rules/hash_keys.h"

namespace korvald {
namespace {

static_assert(SCORING_SETTLED_MOVE < MOVE_NUMBER_KEYS, "every move number the scoring tells apart");

// The terms of every piece on every square that need no look at the board around it (all but
// the exchange and the mate test), for one scoring at one move number: piece code + 6, square.
struct PlacedTerms {
  std::int16_t of[13][64];
};

const PlacedTerms& placed_terms(Side mover, int move_number) {
  using Tables = std::array<std::array<PlacedTerms, SCORING_SETTLED_MOVE + 1>, 2>;
  static const Tables tables = [] {
    Tables t{};
    for (const Side side : {WHITE, BLACK}) {
      const StaticTerms& terms = side == WHITE ? AFTER_WHITE : AFTER_BLACK;
      for (int number = 0; number <= SCORING_SETTLED_MOVE; ++number)
        for (int piece = -KING; piece <= KING; ++piece)
          for (int square = 0; square < 64; ++square)
            t[side == BLACK][number].of[piece + 6][square] = static_cast<std::int16_t>(piece_terms(
                terms, number, piece, square_file(square), square_rank(square),
                [](Side) { return 0; }, [] { return false; }));
    }
    return t;
  }();
  return tables[mover == BLACK][scoring_move_number(move_number)];
}

// The king of the side to move, attacked: mated or in check.
int mate_test(const CompactBoard& b, Side king_side) {
  const int magnitude = has_legal_move(b, king_side) ? CHECK_SCORE : MATE_SCORE;
  return king_side == WHITE ? -magnitude : magnitude;
}

// The attackers of one square for the exchange test: the least kind from the struck squares, and
// the full count only where the test compares numbers.
struct BoardAttackers {
  const CompactBoard& b;
  const StruckSquares& struck;
  int square;

  int least(bool white_attackers) const { return least_attacker(struck, white_attackers, square); }
  int count(bool white_attackers) const {
    return count_attackers(b, struck, white_attackers, square).count;
  }
};

}  // namespace

int static_score(const CompactBoard& b, Side mover, int move_number) {
  using board_rules_detail::for_each_square_of;
  const StaticTerms& terms = mover == WHITE ? AFTER_WHITE : AFTER_BLACK;
  const PlacedTerms& placed = placed_terms(mover, move_number);
  const StruckSquares struck = struck_squares(b);
  int sum = 0;
  for_each_square_of(struck.occupied,
                     [&](int square) { sum += placed.of[b.squares[square] + 6][square]; });

  const Side to_move = terms.side_to_move;
  const bool by_white = to_move == BLACK;  // who would strike the king
  for_each_square_of(struck.of(to_move == WHITE ? KING : -KING) & struck.struck[by_white],
                     [&](int) { sum += mate_test(b, to_move); });

  // Most pieces stand unattacked: only those the other side strikes take the exchange test.
  for (const int sign : {1, -1}) {
    std::uint64_t pieces = 0;
    for (int kind = PAWN; kind <= QUEEN; ++kind) pieces |= struck.of(kind * sign);
    const std::array<int, 6>& en_prise = sign > 0 ? terms.white_en_prise : terms.black_en_prise;
    for_each_square_of(pieces & struck.struck[sign < 0], [&](int square) {
      const int piece = b.squares[square];
      BoardAttackers attackers{b, struck, square};
      if (piece_en_prise(piece, attackers)) sum += en_prise[piece * sign];
    });
  }
  return stored_score(sum);
}

std::uint64_t scoring_key(int move_number) {
  return move_number_key(scoring_move_number(move_number));
}

}  // namespace korvald
