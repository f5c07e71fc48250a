// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
#include "rules/compact_board.h"

#include "rules/hash_keys.h"

namespace korvald {
namespace {

// The old piece must be read for its key before the square is overwritten. Putting the same piece
// again cancels out and leaves the hash alone.
inline void put(CompactBoard& b, int square, int piece) {
  b.hash ^= piece_key(square, b.squares[square]) ^ piece_key(square, piece);
  b.squares[square] = static_cast<std::int8_t>(piece);
}

// Flags are only ever added. With 1 held and 3 passed in, the result is 3; passing 1 again gives
// equal keys, which cancel.
inline void lose_castling(CompactBoard& b, std::uint8_t bits) {
  const std::uint8_t lost = b.castle_lost_bits | bits;
  b.hash ^= castle_lost_key(b.castle_lost_bits) ^ castle_lost_key(lost);
  b.castle_lost_bits = lost;
}

// The compact board as the rules templates move it: every change keeps the hash up to date, and
// a promotion always becomes a queen, as on the game's search layers.
struct CompactMover {
  CompactBoard& b;

  int at(int file, int rank) const { return b.at(file, rank); }
  void set(int file, int rank, int piece) { put(b, square_index(file, rank), piece); }
  void king_moved(bool white) {
    lose_castling(b, white ? WHITE_KINGSIDE_LOST | WHITE_QUEENSIDE_LOST
                           : BLACK_KINGSIDE_LOST | BLACK_QUEENSIDE_LOST);
  }
  // Updates only the stored king square that in_check() reads; the hash covers the piece through
  // set().
  void set_king(bool white, int file, int rank) {
    (white ? b.white_king : b.black_king) = static_cast<std::int8_t>(square_index(file, rank));
  }
  // The from-file is dropped because a double step stays on its file, so the to-file tells enough.
  void set_last_move(int, int from_rank, int to_file, int to_rank) {
    b.last_from_rank = static_cast<std::int8_t>(from_rank);
    b.last_to_file = static_cast<std::int8_t>(to_file);
    b.last_to_rank = static_cast<std::int8_t>(to_rank);
  }
  static void paint(int, int) {}
  static int promotion_kind(int) { return QUEEN; }
};

}  // namespace

// The board is cleared and filled as the checks go, so after a false result it may be half built
// and must not be used.
bool board_from_layer(const State& s, int layer, CompactBoard& board) {
  board = CompactBoard{};
  int white_kings = 0, black_kings = 0;
  for (int file = 1; file <= 8; ++file) {
    for (int rank = 1; rank <= 8; ++rank) {
      const int piece = s.board[layer][rank][file];
      // Checked before put() narrows the value to a byte.
      if (piece < -KING || piece > KING) return false;
      put(board, square_index(file, rank), piece);
      if (piece == KING) ++white_kings;
      if (piece == -KING) ++black_kings;
    }
  }
  if (white_kings != 1 || black_kings != 1) return false;
  const int wf = s.white_king_file[layer], wr = s.white_king_rank[layer];
  const int bf = s.black_king_file[layer], br = s.black_king_rank[layer];
  // Must come before the at() calls below, which index the 64 squares without a check of their
  // own.
  if (!on_board(wf, wr) || !on_board(bf, br)) return false;
  if (board.at(wf, wr) != KING || board.at(bf, br) != -KING) return false;
  board.white_king = static_cast<std::int8_t>(square_index(wf, wr));
  board.black_king = static_cast<std::int8_t>(square_index(bf, br));
  std::uint8_t lost = 0;
  if (s.white_kingside_castle_lost[layer] != 0) lost |= WHITE_KINGSIDE_LOST;
  if (s.white_queenside_castle_lost[layer] != 0) lost |= WHITE_QUEENSIDE_LOST;
  if (s.black_kingside_castle_lost[layer] != 0) lost |= BLACK_KINGSIDE_LOST;
  if (s.black_queenside_castle_lost[layer] != 0) lost |= BLACK_QUEENSIDE_LOST;
  // Goes through the helper so that the flags enter the hash too.
  lose_castling(board, lost);
  // Only these three take part in any test; anything outside a byte cannot match one.
  const auto narrow = [](int value) {
    // A plain cast could turn 261 into 5 and fake a match; here it becomes -1, while 0 still means
    // no move.
    return static_cast<std::int8_t>(value >= 0 && value <= 9 ? value : -1);
  };
  board.last_from_rank = narrow(s.last_from_rank[layer]);
  board.last_to_file = narrow(s.last_to_file[layer]);
  board.last_to_rank = narrow(s.last_to_rank[layer]);
  return true;
}

void make_move(CompactBoard& b, CompactMove m) {
  CompactMover mover{b};
  make_move_on(mover, square_file(m.from), square_rank(m.from), square_file(m.to),
               square_rank(m.to));
}

bool in_check(const CompactBoard& b, Side side) {
  const int king = side == WHITE ? b.white_king : b.black_king;
  return is_attacked(b, side == BLACK, square_file(king), square_rank(king));
}

// The visitor stops at the first legal move, which makes the walk return false, hence the
// negation.
bool has_legal_move(const CompactBoard& b, Side side) {
  return !for_each_legal_move(b, side, [](CompactMove, const CompactBoard&) { return false; });
}

int candidate_count(const CompactBoard& b, Side side) {
  int count = 0;
  for_each_candidate(b, side, [&count](CompactMove) { ++count; });
  return count;
}

bool is_candidate(const CompactBoard& b, Side side, CompactMove m) {
  return !for_each_candidate(b, side, [m](CompactMove candidate) { return candidate != m; });
}

// The candidate test comes first because make_move() does not ask whether the piece may move that
// way.
bool is_legal_move(const CompactBoard& b, Side side, CompactMove m) {
  if (!is_candidate(b, side, m)) return false;
  CompactBoard after = b;
  make_move(after, m);
  return !in_check(after, side);
}

CompactMoveList legal_move_list(const CompactBoard& b, Side side) {
  CompactMoveList list;
  for_each_legal_move(b, side, [&list](CompactMove m, const CompactBoard&) { list.keep(m); });
  return list;
}

std::uint64_t position_key(const CompactBoard& b, Side side) {
  std::uint64_t key = b.hash;
  if (side == BLACK) key ^= black_to_move_key();
  // En passant only counts where the game would generate the capture.
  const int file = b.last_to_file;
  // Shuts out 0 and the -1 of a narrowed value before the file is used to index the board.
  if (file >= 1 && file <= 8) {
    const bool white = side == WHITE;
    // With White to move, a black pawn gone from rank 7 to rank 5 on file 5 counts only if a white
    // pawn stands on file 4 or 6 of rank 5. Without such a neighbour the key equals that of the
    // same position reached otherwise.
    const int from_rank = white ? 7 : 2, pawn_rank = white ? 5 : 4;
    const int pawn = white ? PAWN : -PAWN;
    if (b.last_from_rank == from_rank && b.last_to_rank == pawn_rank &&
        b.at(file, pawn_rank) == -pawn &&
        ((file > 1 && b.at(file - 1, pawn_rank) == pawn) ||
         (file < 8 && b.at(file + 1, pawn_rank) == pawn)))
      key ^= passant_key(file);
  }
  return key;
}

}  // namespace korvald
