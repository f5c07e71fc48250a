#include "standard_chess/mate_search.h"

#include <vector>

#include "rules/compact_board.h"

namespace korvald {

struct MateSearch::Board {
  CompactBoard squares;
  Side side = WHITE;  // to move
};

namespace {

// How often a long search asks whether to go on.
constexpr std::uint64_t ASK_INTERVAL = 4096;
constexpr int UNDER_PROMOTIONS[] = {ROOK, BISHOP, KNIGHT};

// The compact board alone follows the game's rule, where only the king's move loses castling;
// the mate search plays standard chess.
void lose_corner_right(CompactBoard& b, int square) {
  b.castle_lost_bits |= corner_castling(square_file(square), square_rank(square));
}

}  // namespace

MateSearch::MateSearch(const ChessPosition& position, std::function<bool()> keep_going,
                       std::uint64_t position_budget)
    : position_(position), keep_going_(std::move(keep_going)), budget_(position_budget) {}

namespace {

// The position after a move; false when the move is not legal.
template <typename Board>
bool play_move(const Board& b, CompactMove m, int promotion, Board& next) {
  next = b;
  make_move(next.squares, m);
  if (in_check(next.squares, b.side)) return false;
  if (promotion != EMPTY && promotion != QUEEN)
    next.squares.squares[m.to] = static_cast<std::int8_t>(b.side == WHITE ? promotion : -promotion);
  lose_corner_right(next.squares, m.from);
  lose_corner_right(next.squares, m.to);
  next.side = other_side(b.side);
  return true;
}

// The positions after every legal move of the side to move. A pawn reaching the last rank becomes
// a queen, and for a defender also each lesser piece: the engine itself always takes a queen,
// and a mate it claims must hold against every defence.
template <typename Board>
void legal_successors(const Board& b, bool under_promotions, std::vector<Board>& out) {
  out.clear();
  for_each_candidate(b.squares, b.side, [&](CompactMove m) {
    Board next;
    if (!play_move(b, m, EMPTY, next)) return;
    out.push_back(next);
    const int mover = b.squares.squares[m.from];
    const int to_rank = square_rank(m.to);
    if (under_promotions && ((mover == PAWN && to_rank == 8) || (mover == -PAWN && to_rank == 1))) {
      for (const int kind : UNDER_PROMOTIONS) {
        Board under;
        play_move(b, m, kind, under);
        out.push_back(under);
      }
    }
  });
}

}  // namespace

bool MateSearch::abandoned() {
  if (abandoned_) return true;
  if (mate_in_one_only_) return false;
  if (positions_ >= budget_) abandoned_ = true;
  if (positions_ >= next_ask_) {
    next_ask_ = positions_ + ASK_INTERVAL;
    if (keep_going_ && !keep_going_()) abandoned_ = true;
  }
  return abandoned_;
}

// The side to move mates within `moves` of its moves, whatever the defence.
bool MateSearch::attacker_mates(const Board& b, int moves) {
  if (abandoned()) return false;
  std::vector<Board> next;
  legal_successors(b, false, next);
  positions_ += next.size();
  // Checks first: only a check can mate at once, and checks end most searches soonest.
  for (const bool checks : {true, false}) {
    if (!checks && moves == 1) break;
    for (const Board& after : next) {
      if (in_check(after.squares, after.side) != checks) continue;
      if (defender_lost(after, moves - 1)) return true;
      if (abandoned_) return false;
    }
  }
  return false;
}

// The side to move, the defender, is mated now or within `attacker_moves` of the other side's.
bool MateSearch::defender_lost(const Board& b, int attacker_moves) {
  std::vector<Board> next;
  legal_successors(b, true, next);
  positions_ += next.size();
  if (next.empty()) return in_check(b.squares, b.side);  // mate, or a stalemate: no win
  if (attacker_moves == 0) return false;
  for (const Board& after : next)
    if (!attacker_mates(after, attacker_moves)) return false;
  return true;
}

std::optional<MateSearch::Board> MateSearch::after(const ChessMove& move) const {
  Board root;
  if (!board_from_layer(position_.state(), 1, root.squares)) return std::nullopt;
  root.side = position_.side_to_move();
  const std::optional<CompactMove> m = compact_move_of(move.code);
  if (!m) return std::nullopt;
  Board next;
  if (!play_move(root, *m, move.promotion, next)) return std::nullopt;
  return next;
}

std::optional<bool> MateSearch::mates_in(const ChessMove& move, int moves) {
  const std::optional<Board> next = after(move);
  if (!next) return false;
  abandoned_ = false;
  mate_in_one_only_ = moves == 1;
  const bool mates = defender_lost(*next, moves - 1);
  if (abandoned_) return std::nullopt;
  return mates;
}

std::optional<int> MateSearch::moves_to_mate(const ChessMove& move, int max_moves) {
  for (int moves = 1; moves <= max_moves; ++moves) {
    const std::optional<bool> mates = mates_in(move, moves);
    if (!mates) return std::nullopt;
    if (*mates) return moves;
  }
  return 0;
}

std::optional<int> MateSearch::moves_to_be_mated(const ChessMove& move, int max_moves) {
  const std::optional<Board> next = after(move);
  if (!next) return 0;
  for (int moves = 1; moves <= max_moves; ++moves) {
    abandoned_ = false;
    mate_in_one_only_ = moves == 1;
    const bool mated = attacker_mates(*next, moves);
    if (abandoned_) return std::nullopt;
    if (mated) return moves;
  }
  return 0;
}

}  // namespace korvald
