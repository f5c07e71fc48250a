#include "rules/attacks.h"

namespace korvald {
namespace {

constexpr int NO_ATTACKER = 7;  // above every piece kind
constexpr int NEVER = 99;       // a piece kind no square holds

constexpr bool on_board(int file, int rank) {
  return static_cast<unsigned>(file - 1) < 8u && static_cast<unsigned>(rank - 1) < 8u;
}

// Running result of one test; kinds are seen from the tested colour (its pieces positive).
struct Tally {
  int count = 0;
  int least_kind = NO_ATTACKER;
  void record(int kind) {
    ++count;
    if (kind < least_kind) least_kind = kind;
  }
};

// Walks one line outward from the probe square. The slider and the queen attack at any distance,
// the king and the pawn (where it may) on the first square only. Attackers are passed so that
// batteries count; any other piece ends the line.
template <int SIGN>
inline void walk_line(const BoardLayer& layer, int file, int rank, int df, int dr, int slider,
                      int near_pawn, Tally& tally) {
  file += df;
  rank += dr;
  if (!on_board(file, rank)) return;
  int kind = layer[rank][file] * SIGN;
  if (kind == slider || kind == QUEEN || kind == KING || kind == near_pawn)
    tally.record(kind);
  else if (kind != EMPTY)
    return;
  for (file += df, rank += dr; on_board(file, rank); file += df, rank += dr) {
    kind = layer[rank][file] * SIGN;
    if (kind == EMPTY) continue;
    if (kind != slider && kind != QUEEN) return;
    tally.record(kind);
  }
}

// SIGN +1 counts White attackers, -1 Black ones (the board seen mirrored). Pawns attack from the
// ranks behind the square as seen from their colour.
template <int SIGN>
Tally count_attackers(const State& s) {
  const BoardLayer& layer = s.board[s.ply];
  const int f = s.probe_file, r = s.probe_rank;
  Tally tally;

  static constexpr int KNIGHT_STEPS[8][2] = {{-1, -2}, {1, -2}, {-2, -1}, {2, -1},
                                             {-2, 1},  {2, 1},  {-1, 2},  {1, 2}};
  for (const auto& step : KNIGHT_STEPS) {
    const int file = f + step[0], rank = r + step[1];
    if (on_board(file, rank) && layer[rank][file] * SIGN == KNIGHT) tally.record(KNIGHT);
  }

  const int behind = -SIGN;  // rank step toward the tested colour's own side
  walk_line<SIGN>(layer, f, r, -1, behind, BISHOP, PAWN, tally);
  walk_line<SIGN>(layer, f, r, +1, behind, BISHOP, PAWN, tally);
  walk_line<SIGN>(layer, f, r, -1, -behind, BISHOP, NEVER, tally);
  walk_line<SIGN>(layer, f, r, +1, -behind, BISHOP, NEVER, tally);

  walk_line<SIGN>(layer, f, r, 0, -1, ROOK, NEVER, tally);
  walk_line<SIGN>(layer, f, r, 0, +1, ROOK, NEVER, tally);
  walk_line<SIGN>(layer, f, r, -1, 0, ROOK, NEVER, tally);
  walk_line<SIGN>(layer, f, r, +1, 0, ROOK, NEVER, tally);
  return tally;
}

}  // namespace

void count_white_attackers(State& s) {
  const Tally tally = count_attackers<+1>(s);
  s.attacker_count = static_cast<i16>(tally.count);
  s.least_white_attacker = static_cast<i16>(tally.least_kind);
}

void count_black_attackers(State& s) {
  const Tally tally = count_attackers<-1>(s);
  s.attacker_count = static_cast<i16>(tally.count);
  s.least_black_attacker = static_cast<i16>(-tally.least_kind);
}

void count_king_attackers(State& s, int side) {
  if (side == WHITE) {
    s.probe_file = s.white_king_file[s.ply];
    s.probe_rank = s.white_king_rank[s.ply];
    count_black_attackers(s);
  } else {
    s.probe_file = s.black_king_file[s.ply];
    s.probe_rank = s.black_king_rank[s.ply];
    count_white_attackers(s);
  }
}

}  // namespace korvald
