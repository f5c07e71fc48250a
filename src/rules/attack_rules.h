// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
#pragma once
// The attack count over any board (rules/board_rules.h): one square's attackers, every
// square's at once, and the squares each colour strikes.

#include <bit>
#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "rules/board_rules.h"

namespace korvald {

// ---- Attacks: batteries behind sliders count, pawns and kings on the first square only --------

constexpr int NO_ATTACKER = 7;  // above every piece kind

// Every attacker, and the least valuable kind among them; kinds are seen from the tested colour.
struct AttackTally {
  int count = 0;
  int least_kind = NO_ATTACKER;
  void record(int kind) {
    ++count;
    if (kind < least_kind) least_kind = kind;
  }
  static constexpr bool done() { return false; }
};

// Only whether there is an attacker: the walk stops at the first.
struct AnyAttacker {
  bool found = false;
  void record(int) { found = true; }
  bool done() const { return found; }
};

namespace board_rules_detail {

constexpr int NEVER = 99;  // a piece kind no square holds

// Walks one line outward from the square. The slider and the queen attack at any distance, the
// king and the pawn (where it may) on the first square only. Attackers are passed so that
// batteries count; any other piece ends the line.
template <int SIGN, typename Board, typename Tally>
inline void walk_line(const Board& b, int file, int rank, int df, int dr, int slider, int near_pawn,
                      Tally& tally) {
  file += df;
  rank += dr;
  if (!on_board(file, rank)) return;
  int kind = b.at(file, rank) * SIGN;
  if (kind == slider || kind == QUEEN || kind == KING || kind == near_pawn) {
    tally.record(kind);
    if (tally.done()) return;
  } else if (kind != EMPTY) {
    return;
  }
  for (file += df, rank += dr; on_board(file, rank); file += df, rank += dr) {
    kind = b.at(file, rank) * SIGN;
    if (kind == EMPTY) continue;
    if (kind != slider && kind != QUEEN) return;
    tally.record(kind);
    if (tally.done()) return;
  }
}

}  // namespace board_rules_detail

// SIGN +1 tallies White's attackers of (f, r), -1 Black's. Pawns attack from the ranks behind
// the square as seen from their colour.
template <int SIGN, typename Board, typename Tally>
inline void tally_attackers(const Board& b, int f, int r, Tally& tally) {
  using namespace board_rules_detail;
  for (const auto& step : KNIGHT_STEPS) {
    const int file = f + step[0], rank = r + step[1];
    if (on_board(file, rank) && b.at(file, rank) * SIGN == KNIGHT) {
      tally.record(KNIGHT);
      if (tally.done()) return;
    }
  }
  constexpr int behind = -SIGN;  // rank step toward the tested colour's own side
  const auto line = [&](int df, int dr, int slider, int near_pawn) {
    walk_line<SIGN>(b, f, r, df, dr, slider, near_pawn, tally);
    return tally.done();
  };
  if (line(-1, behind, BISHOP, PAWN) || line(+1, behind, BISHOP, PAWN) ||
      line(-1, -behind, BISHOP, NEVER) || line(+1, -behind, BISHOP, NEVER) ||
      line(0, -1, ROOK, NEVER) || line(0, +1, ROOK, NEVER) || line(-1, 0, ROOK, NEVER))
    return;
  line(+1, 0, ROOK, NEVER);
}

template <typename Tally, typename Board>
inline Tally tally_of(const Board& b, bool white_attackers, int f, int r) {
  Tally tally;
  if (white_attackers)
    tally_attackers<+1>(b, f, r, tally);
  else
    tally_attackers<-1>(b, f, r, tally);
  return tally;
}

template <typename Board>
inline AttackTally count_attackers(const Board& b, bool white_attackers, int f, int r) {
  return tally_of<AttackTally>(b, white_attackers, f, r);
}

template <typename Board>
inline bool is_attacked(const Board& b, bool by_white, int f, int r) {
  return tally_of<AnyAttacker>(b, by_white, f, r).found;
}

// Whether the move from (ff, fr) to (tf, tr) surely leaves its side's king, on (kf, kr) and
// unattacked before, unattacked after: the piece that moves is no king, takes nothing en passant
// and does not castle, and uncovers no slider on a line through the king. Its new square then
// only blocks, and a piece it takes only stops attacking. A move this does not vouch for needs
// the king's test. It runs for nearly every candidate the generator tries, where a call of its
// own costs perft an eighth of its time.
template <typename Board>
[[gnu::always_inline]] inline bool surely_keeps_king_safe(const Board& b, int kf, int kr, int ff,
                                                          int fr, int tf, int tr) {
  const int mover = b.at(ff, fr), target = b.at(tf, tr);
  const int kind = mover < 0 ? -mover : mover;
  if (kind == KING || target * mover > 0) return false;  // castling: the rook onto its king
  if (kind == PAWN && ff != tf && target == EMPTY) return false;  // en passant
  const int df = ff - kf, dr = fr - kr;
  if (df != 0 && dr != 0 && df != dr && df != -dr) return true;
  // On a line through the king: safe unless the line runs open from the king to the square and
  // on to a slider of the other side that strikes along it.
  const int step_file = (df > 0) - (df < 0), step_rank = (dr > 0) - (dr < 0);
  int file = kf + step_file, rank = kr + step_rank;
  for (; file != ff || rank != fr; file += step_file, rank += step_rank)
    if (b.at(file, rank) != EMPTY) return true;
  const int slider = step_file != 0 && step_rank != 0 ? BISHOP : ROOK;
  for (file += step_file, rank += step_rank; on_board(file, rank);
       file += step_file, rank += step_rank) {
    const int piece = b.at(file, rank);
    if (piece == EMPTY) continue;
    const int enemy = mover > 0 ? -piece : piece;
    return enemy != slider && enemy != QUEEN;
  }
  return true;
}

// ---- Every square's attackers at once ----------------------------------------------------------
// The same count for all 64 squares in one pass, for a scoring that asks about every piece: each
// piece adds itself to the squares it strikes, a slider along each ray through the pieces a
// battery passes (sliders of that line and queens of its colour), and one square beyond its own
// king or a pawn of its own that strikes along the ray. tally_attackers finds the same on any one
// square.

namespace board_rules_detail {

// Where each piece strikes from each square, worked out once. Rays: directions 0 to 3 diagonal,
// 4 to 7 straight, squares nearest first.
struct StrikeGeometry {
  std::int8_t knight[64][8]{}, king[64][8]{};
  std::int8_t knight_count[64]{}, king_count[64]{};
  std::int8_t ray[64][8][7]{};
  std::int8_t ray_length[64][8]{};
};

constexpr int DIRECTIONS[8][2] = {{-1, -1}, {-1, 1}, {1, -1}, {1, 1},
                                  {1, 0},   {-1, 0}, {0, 1},  {0, -1}};

constexpr StrikeGeometry make_strike_geometry() {
  StrikeGeometry t;
  for (int square = 0; square < 64; ++square) {
    const int f = square_file(square), r = square_rank(square);
    for (const auto& step : KNIGHT_STEPS)
      if (on_board(f + step[0], r + step[1]))
        t.knight[square][t.knight_count[square]++] =
            static_cast<std::int8_t>(square_index(f + step[0], r + step[1]));
    for (int d = 0; d < 8; ++d) {
      const int df = DIRECTIONS[d][0], dr = DIRECTIONS[d][1];
      if (on_board(f + df, r + dr))
        t.king[square][t.king_count[square]++] =
            static_cast<std::int8_t>(square_index(f + df, r + dr));
      int length = 0;
      for (int file = f + df, rank = r + dr; on_board(file, rank); file += df, rank += dr)
        t.ray[square][d][length++] = static_cast<std::int8_t>(square_index(file, rank));
      t.ray_length[square][d] = static_cast<std::int8_t>(length);
    }
  }
  return t;
}

inline constexpr StrikeGeometry STRIKES = make_strike_geometry();

}  // namespace board_rules_detail

using AttackMap = AttackTally[64];  // by square_index

namespace board_rules_detail {

// Adds the piece on `square` to the map of its colour.
template <typename Board>
inline void map_piece(const Board& b, int square, int piece, AttackMap& map) {
  const int sign = piece > 0 ? 1 : -1, kind = piece * sign;
  const int f = square_file(square), r = square_rank(square);
  switch (kind) {
    case PAWN:
      for (const int file : {f - 1, f + 1})
        if (on_board(file, r + sign)) map[square_index(file, r + sign)].record(PAWN);
      return;
    case KNIGHT:
      for (int i = 0; i < STRIKES.knight_count[square]; ++i)
        map[STRIKES.knight[square][i]].record(KNIGHT);
      return;
    case KING:
      for (int i = 0; i < STRIKES.king_count[square]; ++i)
        map[STRIKES.king[square][i]].record(KING);
      return;
  }
  // A pawn strikes diagonally forward: directions 1 and 3 for White, 0 and 2 for Black.
  const int pawn_direction = sign > 0 ? 1 : 0;
  for (int d = kind == ROOK ? 4 : 0; d < (kind == BISHOP ? 4 : 8); ++d) {
    const int slider = d < 4 ? BISHOP : ROOK;
    const int length = STRIKES.ray_length[square][d];
    for (int i = 0; i < length; ++i) {
      const int target = STRIKES.ray[square][d][i];
      map[target].record(kind);
      const int there = b.at_square(target) * sign;
      if (there == EMPTY || there == slider || there == QUEEN) continue;
      const bool pawn_strikes = d == pawn_direction || d == pawn_direction + 2;
      if ((there == KING || (there == PAWN && pawn_strikes)) && i + 1 < length)
        map[STRIKES.ray[square][d][i + 1]].record(kind);
      break;
    }
  }
}

}  // namespace board_rules_detail

// Both colours' maps in one pass over the board.
template <typename Board>
inline void map_attackers(const Board& b, AttackMap& white, AttackMap& black) {
  for (int square = 0; square < 64; ++square) white[square] = black[square] = AttackTally{};
  for (int square = 0; square < 64; ++square) {
    const int piece = b.at_square(square);
    if (piece != EMPTY) board_rules_detail::map_piece(b, square, piece, piece > 0 ? white : black);
  }
}

// ---- The squares each colour strikes, as sets of bits -----------------------------------------
// Bit square_index(f, r) is set where a colour has at least one attacker, that is where
// count_attackers finds any; and, kind by kind, where at least one piece of that kind is among
// them, batteries included. For a scoring that asks about every piece and finds most of them
// unattacked, or attacked with their least attacker plain from these sets: only a piece whose
// attackers must be numbered needs the full count.

namespace board_rules_detail {

constexpr std::uint64_t square_bit(int square) { return std::uint64_t{1} << square; }

struct StrikeMasks {
  std::uint64_t knight[64]{}, king[64]{};
  std::uint64_t ray[64][8]{};   // the squares of STRIKES.ray
  std::uint64_t step[64][8]{};  // the first of them
};

constexpr StrikeMasks make_strike_masks() {
  StrikeMasks m;
  for (int square = 0; square < 64; ++square) {
    for (int i = 0; i < STRIKES.knight_count[square]; ++i)
      m.knight[square] |= square_bit(STRIKES.knight[square][i]);
    for (int i = 0; i < STRIKES.king_count[square]; ++i)
      m.king[square] |= square_bit(STRIKES.king[square][i]);
    for (int d = 0; d < 8; ++d) {
      for (int i = 0; i < STRIKES.ray_length[square][d]; ++i)
        m.ray[square][d] |= square_bit(STRIKES.ray[square][d][i]);
      if (STRIKES.ray_length[square][d] > 0)
        m.step[square][d] = square_bit(STRIKES.ray[square][d][0]);
    }
  }
  return m;
}

inline constexpr StrikeMasks STRIKE_MASKS = make_strike_masks();

// A slider's strikes along one line through the square, both ways up to and with the nearest
// piece: the ray of falling square numbers (`lower`) and the one of rising numbers. The nearest
// piece below is the highest bit of the lower ray; subtracting it from the pieces above flips
// every bit from it up to the nearest piece above.
inline std::uint64_t line_strikes(int square, int lower, int upper, std::uint64_t occupied) {
  const std::uint64_t below = STRIKE_MASKS.ray[square][lower] & occupied;
  const std::uint64_t above = STRIKE_MASKS.ray[square][upper] & occupied;
  const std::uint64_t nearest_below = std::uint64_t{1} << (63 - std::countl_zero(below | 1));
  return (STRIKE_MASKS.ray[square][lower] | STRIKE_MASKS.ray[square][upper]) &
         (above ^ (above - nearest_below));
}

// Directions 0 and 3, 1 and 2, 5 and 4, 7 and 6 are the two ways of one line, falling first.
inline std::uint64_t diagonal_strikes(int square, std::uint64_t occupied) {
  return line_strikes(square, 0, 3, occupied) | line_strikes(square, 1, 2, occupied);
}
inline std::uint64_t straight_strikes(int square, std::uint64_t occupied) {
  return line_strikes(square, 5, 4, occupied) | line_strikes(square, 7, 6, occupied);
}

// The direction (as in DIRECTIONS) from one square to another on a diagonal or a straight line
// through it. Squares are numbered file-major: a step of one file is 8, of one rank 1, so a
// diagonal step is 9 or 7, and only a multiple of 9 can be a long diagonal's 63.
constexpr int diagonal_direction(int from, int to) {
  return to > from ? ((to - from) % 9 == 0 ? 3 : 2) : ((from - to) % 9 == 0 ? 0 : 1);
}
constexpr int straight_direction(int from, int to) {
  return to > from ? ((to - from) % 8 == 0 ? 4 : 6) : ((from - to) % 8 == 0 ? 5 : 7);
}

}  // namespace board_rules_detail

// What a scoring of every piece needs to know of the board at once: where each piece stands, and
// which squares each colour strikes.
struct StruckSquares {
  std::uint64_t occupied = 0;
  std::uint64_t pieces[13]{};  // by piece code + 6: Black's king first, White's king last
  std::uint64_t struck[2]{};   // [0] by Black, [1] by White
  // By the kind of the striking piece, pawn (1) to king (6), through batteries: [colour][kind].
  std::uint64_t struck_by[2][KING + 1]{};

  std::uint64_t of(int piece) const { return pieces[piece + 6]; }
};

namespace board_rules_detail {

// Squares are numbered file-major, so a step of one rank is one bit and of one file eight.
constexpr std::uint64_t RANK_1_SQUARES = 0x0101010101010101ULL;
constexpr std::uint64_t RANK_8_SQUARES = 0x8080808080808080ULL;

template <typename Visit>
inline void for_each_square_of(std::uint64_t squares, Visit visit) {
  for (; squares != 0; squares &= squares - 1) visit(std::countr_zero(squares));
}

// The pieces of a board of 64 bytes, code by code: sixteen squares at a time where the processor
// compares sixteen bytes at once, else square by square.
inline void piece_sets(const std::int8_t* squares, StruckSquares& s) {
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  std::uint64_t white = 0, black = 0, kinds[KING + 1]{};
  for (int part = 0; part < 4; ++part) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(squares + 16 * part));
    const __m128i negative = _mm_cmpgt_epi8(zero, v);
    const __m128i kind = _mm_sub_epi8(_mm_xor_si128(v, negative), negative);
    const auto bits = [part](__m128i mask) {
      return std::uint64_t{static_cast<unsigned>(_mm_movemask_epi8(mask))} << (16 * part);
    };
    black |= bits(negative);
    white |= bits(_mm_cmpgt_epi8(v, zero));
    for (int k = PAWN; k <= KING; ++k)
      kinds[k] |= bits(_mm_cmpeq_epi8(kind, _mm_set1_epi8(static_cast<char>(k))));
  }
  s.occupied = white | black;
  for (int k = PAWN; k <= KING; ++k) {
    s.pieces[k + 6] = kinds[k] & white;
    s.pieces[-k + 6] = kinds[k] & black;
  }
#else
  for (int square = 0; square < 64; ++square) {
    if (squares[square] == EMPTY) continue;
    s.occupied |= square_bit(square);
    s.pieces[squares[square] + 6] |= square_bit(square);
  }
#endif
}

// A slider's strikes from `from`, through the sliders of its line and the queens of its colour
// (its battery: `ends` holds the pieces that end a line), and one square further where the line
// ends on its own king or on its own pawn that strikes along it (`fronts`, the pawns of a
// diagonal only in the directions they strike, 1 and 3 for White, 0 and 2 for Black).
template <bool DIAGONAL>
inline std::uint64_t battery_strikes(int from, std::uint64_t ends, std::uint64_t king,
                                     std::uint64_t pawns, int pawn_parity) {
  const std::uint64_t strikes =
      DIAGONAL ? diagonal_strikes(from, ends) : straight_strikes(from, ends);
  std::uint64_t beyond = 0;
  for_each_square_of(strikes & (king | pawns), [&](int front) {
    const int d = DIAGONAL ? diagonal_direction(from, front) : straight_direction(from, front);
    if ((king & square_bit(front)) != 0 || d % 2 == pawn_parity)
      beyond |= STRIKE_MASKS.step[front][d];
  });
  return strikes | beyond;
}

}  // namespace board_rules_detail

// Adds to a board's pieces the squares each colour strikes, kind by kind. A slider's strikes come
// from slider_strikes(square, kind, strikes), where strikes() works them out: a caller that
// knows them already from the board before a move may answer without.
template <typename SliderStrikes>
inline void add_struck_squares(StruckSquares& s, SliderStrikes slider_strikes) {
  using namespace board_rules_detail;
  for (const int sign : {1, -1}) {
    std::uint64_t(&by)[KING + 1] = s.struck_by[sign > 0];
    // A pawn strikes one rank forward and one file aside; off the board the bit is shifted out.
    const std::uint64_t pawns = s.of(PAWN * sign) & ~(sign > 0 ? RANK_8_SQUARES : RANK_1_SQUARES);
    by[PAWN] = sign > 0 ? (pawns << 9) | (pawns >> 7) : (pawns << 7) | (pawns >> 9);
    by[KNIGHT] = by[BISHOP] = by[ROOK] = by[QUEEN] = by[KING] = 0;
    for_each_square_of(s.of(KNIGHT * sign),
                       [&](int square) { by[KNIGHT] |= STRIKE_MASKS.knight[square]; });
    for_each_square_of(s.of(KING * sign),
                       [&](int square) { by[KING] |= STRIKE_MASKS.king[square]; });
    const std::uint64_t queens = s.of(QUEEN * sign), king = s.of(KING * sign);
    const std::uint64_t diagonal_ends = s.occupied & ~(s.of(BISHOP * sign) | queens);
    const std::uint64_t straight_ends = s.occupied & ~(s.of(ROOK * sign) | queens);
    const std::uint64_t own_pawns = s.of(PAWN * sign);
    const int parity = sign > 0 ? 1 : 0;
    const auto diagonal = [&](int square) {
      return battery_strikes<true>(square, diagonal_ends, king, own_pawns, parity);
    };
    const auto straight = [&](int square) {
      return battery_strikes<false>(square, straight_ends, king, 0, parity);
    };
    for_each_square_of(s.of(BISHOP * sign), [&](int square) {
      by[BISHOP] |= slider_strikes(square, BISHOP, [&] { return diagonal(square); });
    });
    for_each_square_of(s.of(ROOK * sign), [&](int square) {
      by[ROOK] |= slider_strikes(square, ROOK, [&] { return straight(square); });
    });
    for_each_square_of(queens, [&](int square) {
      by[QUEEN] |=
          slider_strikes(square, QUEEN, [&] { return diagonal(square) | straight(square); });
    });
    s.struck[sign > 0] = by[PAWN] | by[KNIGHT] | by[BISHOP] | by[ROOK] | by[QUEEN] | by[KING];
  }
}

template <typename Board>
inline StruckSquares struck_squares(const Board& b) {
  using namespace board_rules_detail;
  StruckSquares s;
  if constexpr (requires { b.squares.data(); }) {
    static_assert(sizeof(b.squares) == 64 && sizeof(b.squares[0]) == 1);
    piece_sets(b.squares.data(), s);
  } else {
    for (int square = 0; square < 64; ++square) {
      const int piece = b.at_square(square);
      if (piece == EMPTY) continue;
      s.occupied |= square_bit(square);
      s.pieces[piece + 6] |= square_bit(square);
    }
  }
  add_struck_squares(s, [](int, int, auto strikes) { return strikes(); });
  return s;
}

namespace board_rules_detail {

// tally_attackers over the sets of bits: the same lines, each walked from piece to piece.
template <int SIGN, typename Board>
inline AttackTally tally_by_bits(const Board& b, const StruckSquares& s, int square) {
  AttackTally tally;
  for_each_square_of(STRIKE_MASKS.knight[square] & s.of(KNIGHT * SIGN),
                     [&](int) { tally.record(KNIGHT); });
  // A pawn strikes from the diagonals toward its own side: directions 0 and 2 seen from the
  // square for White's pawns, 1 and 3 for Black's.
  constexpr int PAWN_DIRECTION_PARITY = SIGN > 0 ? 0 : 1;
  const std::uint64_t queens = s.of(QUEEN * SIGN);
  const std::uint64_t line_pieces[2] = {s.of(BISHOP * SIGN) | queens, s.of(ROOK * SIGN) | queens};
  const std::uint64_t king = s.of(KING * SIGN), pawns = s.of(PAWN * SIGN);
  for (int d = 0; d < 8; ++d) {
    const std::uint64_t ray = STRIKE_MASKS.ray[square][d];
    // A line without a slider of its own or a queen of the colour, and without the king or a
    // striking pawn next to the square, holds no attacker: only those can stand in front.
    const std::uint64_t near = STRIKE_MASKS.step[square][d] &
                               (d < 4 && d % 2 == PAWN_DIRECTION_PARITY ? king | pawns : king);
    if (((ray & line_pieces[d >= 4]) | near) == 0) continue;
    std::uint64_t pieces = ray & s.occupied;
    const bool rising = DIRECTIONS[d][0] * 8 + DIRECTIONS[d][1] > 0;
    const auto nearest = [&] {
      return rising ? std::countr_zero(pieces) : 63 - std::countl_zero(pieces);
    };
    const int slider = d < 4 ? BISHOP : ROOK;
    int at = nearest();
    int kind = b.at_square(at) * SIGN;
    const bool adjacent = (STRIKE_MASKS.step[square][d] & square_bit(at)) != 0;
    const bool near_only =
        kind == KING || (kind == PAWN && d < 4 && d % 2 == PAWN_DIRECTION_PARITY);
    if (kind != slider && kind != QUEEN && !(adjacent && near_only)) continue;
    for (;;) {
      tally.record(kind);
      pieces &= STRIKE_MASKS.ray[at][d];
      if (pieces == 0) break;
      at = nearest();
      kind = b.at_square(at) * SIGN;
      if (kind != slider && kind != QUEEN) break;
    }
  }
  return tally;
}

}  // namespace board_rules_detail

// count_attackers, faster on a board whose StruckSquares are known.
template <typename Board>
inline AttackTally count_attackers(const Board& b, const StruckSquares& s, bool white_attackers,
                                   int square) {
  if ((s.struck[white_attackers] & board_rules_detail::square_bit(square)) == 0) return {};
  return white_attackers ? board_rules_detail::tally_by_bits<+1>(b, s, square)
                         : board_rules_detail::tally_by_bits<-1>(b, s, square);
}

// The least kind among the attackers of one colour on the square, as count_attackers gives it.
inline int least_attacker(const StruckSquares& s, bool white_attackers, int square) {
  const std::uint64_t bit = board_rules_detail::square_bit(square);
  if ((s.struck[white_attackers] & bit) == 0) return NO_ATTACKER;
  int kind = PAWN;
  while ((s.struck_by[white_attackers][kind] & bit) == 0) ++kind;
  return kind;
}

}  // namespace korvald
