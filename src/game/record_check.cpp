#include "game/record_check.h"

#include <array>
#include <cstdint>
#include <optional>

#include "rules/compact_board.h"
#include "rules/position.h"

namespace korvald {
namespace {

// The kinds a promoted piece may still be, one bit per kind; 0 for a piece whose kind is known.
using Kinds = std::uint8_t;
constexpr Kinds kind_bit(int kind) { return static_cast<Kinds>(1u << kind); }
constexpr Kinds ANY_PROMOTION =
    kind_bit(KNIGHT) | kind_bit(BISHOP) | kind_bit(ROOK) | kind_bit(QUEEN);
constexpr int PROMOTION_KINDS[] = {KNIGHT, BISHOP, ROOK, QUEEN};

constexpr bool single_kind(Kinds kinds) { return kinds != 0 && (kinds & (kinds - 1)) == 0; }

int first_kind(Kinds kinds) {
  for (const int kind : PROMOTION_KINDS)
    if (kinds & kind_bit(kind)) return kind;
  return EMPTY;
}

int signed_piece(int kind, Side side) { return side == WHITE ? kind : -kind; }

// Is the square attacked by `attacker` on this board? (Asked as if the other side's king stood
// there; only the king's entry moves, the board stays as it is.)
bool square_attacked(CompactBoard b, Side attacker, int square) {
  const Side defender = other_side(attacker);
  (defender == WHITE ? b.white_king : b.black_king) = static_cast<std::int8_t>(square);
  return in_check(b, defender);
}

// The game's own list keeps only 79 legal moves (the first 78 and the last); with a position
// fully known it is built exactly as the game builds it.
bool in_full_list(const CompactBoard& b, Side side, CompactMove m) {
  if (candidate_count(b, side) <= MOVE_LIST_CAPACITY) return true;  // every legal move is kept
  int legal = 0, position = 0;
  for_each_legal_move(b, side, [&](CompactMove move, const CompactBoard&) {
    ++legal;
    if (move == m) position = legal;
  });
  return position != 0 && (position < MOVE_LIST_CAPACITY || position == legal);
}

// The position being replayed: a board whose promoted pieces stand as one of the kinds they may
// be, and beside it what each may still be.
//
// A promoted piece's kind decides which moves it can make, and which squares it attacks: so it
// decides whether a move of its own is possible, and whether an enemy move leaves the enemy king
// attacked. Each such question is about one piece alone (a king is attacked when some single
// piece attacks it; the others only block, whatever they are), so after every move each piece
// keeps the kinds that allow it, and the record is legal exactly when no piece runs out of kinds.
class Replay {
 public:
  Replay() {
    State start;
    set_start_position(start);
    board_from_layer(start, 1, board_);
  }

  bool play(CompactMove m, Side side) {
    if (board_.squares[m.from] * sign(side) <= 0) return false;
    const CompactBoard blocked = with_open_enemies_blocking(side, m.to);
    if (!narrow_mover(blocked, side, m) || !narrow_enemies(blocked, side, m)) return false;
    if (every_kind_known() && !in_full_list(settled(), side, m)) return false;
    make(m, side);
    return true;
  }

 private:
  static int sign(Side side) { return side == WHITE ? 1 : -1; }

  bool open_enemy(int square, Side side) const {
    return open_[square] != 0 && board_.squares[square] * sign(side) < 0;
  }

  // The board with each open enemy piece (but the one the move takes) turned into a piece of the
  // mover's own: it still blocks lines, but attacks nothing.
  CompactBoard with_open_enemies_blocking(Side side, int taken) const {
    CompactBoard b = board_;
    for (int square = 0; square < 64; ++square)
      if (square != taken && open_enemy(square, side))
        b.squares[square] = static_cast<std::int8_t>(signed_piece(PAWN, side));
    return b;
  }

  // Whether the move is legal while the open enemy pieces only block; an open mover keeps the
  // kinds that can make it.
  bool narrow_mover(const CompactBoard& blocked, Side side, CompactMove m) {
    if (open_[m.from] == 0) return is_legal_move(blocked, side, m);
    Kinds kept = 0;
    for (const int kind : PROMOTION_KINDS) {
      if (!(open_[m.from] & kind_bit(kind))) continue;
      CompactBoard b = blocked;
      b.squares[m.from] = static_cast<std::int8_t>(signed_piece(kind, side));
      if (is_legal_move(b, side, m)) kept |= kind_bit(kind);
    }
    open_[m.from] = kept;
    return kept != 0;
  }

  // Each open enemy piece keeps the kinds that do not attack the mover's king after the move
  // (nor, for castling, the squares the king stands on, crosses and reaches).
  bool narrow_enemies(const CompactBoard& blocked, Side side, CompactMove m) {
    const Side enemy = other_side(side);
    const bool castling = board_.squares[m.to] == signed_piece(KING, side);
    CompactBoard after = blocked;
    make_move(after, m);
    for (int square = 0; square < 64; ++square) {
      if (square == m.to || !open_enemy(square, side)) continue;
      Kinds kept = 0;
      for (const int kind : PROMOTION_KINDS) {
        if (!(open_[square] & kind_bit(kind))) continue;
        const auto piece = static_cast<std::int8_t>(signed_piece(kind, enemy));
        CompactBoard later = after;
        later.squares[square] = piece;
        bool attacks = in_check(later, side);
        if (castling) {
          CompactBoard before = blocked;
          before.squares[square] = piece;
          const int home_rank = square_rank(m.from), first = square_file(m.from) == 1 ? 3 : 5;
          for (int file = first; file <= first + 2; ++file)
            attacks = attacks || square_attacked(before, enemy, square_index(file, home_rank));
        }
        if (!attacks) kept |= kind_bit(kind);
      }
      if (kept == 0) return false;
      open_[square] = kept;
    }
    return true;
  }

  // Once every piece's kind is known the position is the game's own, down to its 79-entry list.
  bool every_kind_known() const {
    for (const Kinds kinds : open_)
      if (kinds != 0 && !single_kind(kinds)) return false;
    return true;
  }

  // The board with each open piece standing as the first kind it may be.
  CompactBoard settled() const {
    CompactBoard b = board_;
    for (int square = 0; square < 64; ++square) {
      if (open_[square] == 0) continue;
      const int piece_sign = b.squares[square] > 0 ? 1 : -1;
      b.squares[square] = static_cast<std::int8_t>(piece_sign * first_kind(open_[square]));
    }
    return b;
  }

  void make(CompactMove m, Side side) {
    const int mover = board_.squares[m.from];
    const bool castling = board_.squares[m.to] == signed_piece(KING, side);
    const bool promotion =
        mover == signed_piece(PAWN, side) && (square_rank(m.to) == 1 || square_rank(m.to) == 8);
    board_ = settled();
    make_move(board_, m);
    // A piece takes what it may be along; a castling rook is a rook and a new piece may be any.
    const Kinds moved = open_[m.from];
    open_[m.from] = 0;
    open_[m.to] = castling ? 0 : promotion ? ANY_PROMOTION : moved;
  }

  CompactBoard board_;
  std::array<Kinds, 64> open_{};
};

}  // namespace

bool record_moves_legal(std::span<const int> moves) {
  Replay replay;
  for (std::size_t i = 0; i < moves.size(); ++i) {
    const std::optional<CompactMove> m = compact_move_of(moves[i]);
    if (!m || !replay.play(*m, i % 2 == 0 ? WHITE : BLACK)) return false;
  }
  return true;
}

}  // namespace korvald
