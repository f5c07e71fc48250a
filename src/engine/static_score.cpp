// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
#include "engine/private/static_score.h"

#include <array>
#include <bit>
#include <cstdint>

#include "engine/evaluation.h"
#include "engine/private/static_terms.h"
#include "rules/hash_keys.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace korvald {

// The terms of every piece on every square that need no look at the board around it (all but
// the exchange and the mate test), for one scoring at one move number: piece code + 6, square.
struct PlacedTerms {
  std::int16_t of[13][64];
};

namespace {

using board_rules_detail::for_each_square_of;
using board_rules_detail::square_bit;

static_assert(SCORING_SETTLED_MOVE < MOVE_NUMBER_KEYS, "every move number the scoring tells apart");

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

int placed_sum(const CompactBoard& b, const StruckSquares& s, const PlacedTerms& placed) {
  int sum = 0;
  for_each_square_of(s.occupied,
                     [&](int square) { sum += placed.of[b.squares[square] + 6][square]; });
  return sum;
}

// The squares whose contents differ between two boards.
std::uint64_t changed_squares(const std::array<std::int8_t, 64>& a,
                              const std::array<std::int8_t, 64>& b) {
#if defined(__SSE2__)
  std::uint64_t same = 0;
  for (int part = 0; part < 4; ++part) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a.data() + 16 * part));
    const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b.data() + 16 * part));
    same |= std::uint64_t{static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(x, y)))}
            << (16 * part);
  }
  return ~same;
#else
  std::uint64_t changed = 0;
  for (int square = 0; square < 64; ++square)
    if (a[square] != b[square]) changed |= square_bit(square);
  return changed;
#endif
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

// The score from the placed terms' sum and the struck squares: the mate test for the king of the
// side to move, and the exchange test for every piece the other side strikes.
int finished_score(const CompactBoard& b, const StruckSquares& struck, const StaticTerms& terms,
                   int sum) {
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

const StaticTerms& terms_after(Side mover) { return mover == WHITE ? AFTER_WHITE : AFTER_BLACK; }

}  // namespace

int static_score(const CompactBoard& b, Side mover, int move_number) {
  const StruckSquares struck = struck_squares(b);
  return finished_score(b, struck, terms_after(mover),
                        placed_sum(b, struck, placed_terms(mover, move_number)));
}

ScoresAfterMoves::ScoresAfterMoves(const CompactBoard& before, Side mover, int move_number)
    : mover_(mover), placed_(placed_terms(mover, move_number)), squares_(before.squares) {
  board_rules_detail::piece_sets(before.squares.data(), before_);
  add_struck_squares(before_, [&](int square, int, auto strikes) {
    sliders_ |= square_bit(square);
    return slider_strikes_[square] = strikes();
  });
  placed_sum_ = placed_sum(before, before_, placed_);
}

StruckSquares ScoresAfterMoves::struck_squares_after(const CompactBoard& after,
                                                     int* sum_after) const {
  const std::uint64_t changed = changed_squares(squares_, after.squares);
  StruckSquares s;
  for (int code = 0; code < 13; ++code) s.pieces[code] = before_.pieces[code];
  int sum = placed_sum_;
  std::uint64_t now_occupied = 0;
  for_each_square_of(changed, [&](int square) {
    const int was = squares_[square], is = after.squares[square];
    const std::uint64_t bit = square_bit(square);
    s.pieces[was + 6] &= ~bit;
    s.pieces[is + 6] |= bit;
    if (is != EMPTY) now_occupied |= bit;
    sum += placed_.of[is + 6][square] - placed_.of[was + 6][square];
  });
  s.pieces[EMPTY + 6] = 0;
  s.occupied = (before_.occupied & ~changed) | now_occupied;
  // A slider that stood before strikes as it did while none of the squares it struck changed:
  // its lines run up to and with the first piece that ends them.
  const std::uint64_t unchanged_sliders = sliders_ & ~changed;
  add_struck_squares(s, [&](int square, int, auto strikes) {
    if ((unchanged_sliders & square_bit(square)) != 0 && (slider_strikes_[square] & changed) == 0)
      return slider_strikes_[square];
    return strikes();
  });
  if (sum_after != nullptr) *sum_after = sum;
  return s;
}

int ScoresAfterMoves::score(const CompactBoard& after) const {
  int sum = 0;
  const StruckSquares struck = struck_squares_after(after, &sum);
  return finished_score(after, struck, terms_after(mover_), sum);
}

std::uint64_t scoring_key(int move_number) {
  return move_number_key(scoring_move_number(move_number));
}

}  // namespace korvald
