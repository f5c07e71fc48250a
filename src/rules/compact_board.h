#pragma once
// A position as one small value: the squares, the two kings, the castle-lost flags, what en
// passant needs of the last move, and a hash of the pieces and flags kept up to date as moves are
// made. Copied whole for every move tried, it is the board of everything that looks at positions
// outside the game's layers: the computer's fast search, the check of a saved record, the opening
// book's test of a reply, the engine's positions. It lists, moves and attacks by the same rules
// templates as the layers (rules/board_rules.h), so it cannot play otherwise.

#include <array>
#include <cstdint>
#include <optional>

#include "rules/board_rules.h"
#include "rules/state.h"

namespace korvald {

// A move as two squares (square_index); castling is the rook onto its own king, as in the code.
struct CompactMove {
  std::uint8_t from = 0, to = 0;
  friend bool operator==(const CompactMove&, const CompactMove&) = default;
};

constexpr int move_code(CompactMove m) {
  return square_file(m.from) * 1000 + square_rank(m.from) * 100 + square_file(m.to) * 10 +
         square_rank(m.to);
}

// Castle-lost flags, one bit each.
enum CastleLostBit : std::uint8_t {
  WHITE_KINGSIDE_LOST = 1,
  WHITE_QUEENSIDE_LOST = 2,
  BLACK_KINGSIDE_LOST = 4,
  BLACK_QUEENSIDE_LOST = 8,
};

struct CompactBoard {
  std::array<std::int8_t, 64> squares{};
  std::int8_t white_king = 0, black_king = 0;  // squares, as the layer's king entries
  std::uint8_t castle_lost_bits = 0;
  // The last move's from-rank, to-file and to-rank (1-based, 0 for none): en passant reads them.
  std::int8_t last_from_rank = 0, last_to_file = 0, last_to_rank = 0;
  std::uint64_t hash = 0;  // pieces and castle-lost flags

  // What the rules templates read.
  int at(int file, int rank) const { return squares[square_index(file, rank)]; }
  int at_square(int square) const { return squares[square]; }
  bool en_passant_allowed(int file, int from_rank, int pawn_rank) const {
    return last_from_rank == from_rank && last_to_rank == pawn_rank && last_to_file == file;
  }
  bool castle_lost(bool white, bool queenside) const {
    const std::uint8_t bit = white ? (queenside ? WHITE_QUEENSIDE_LOST : WHITE_KINGSIDE_LOST)
                                   : (queenside ? BLACK_QUEENSIDE_LOST : BLACK_KINGSIDE_LOST);
    return (castle_lost_bits & bit) != 0;
  }
  bool attacked(bool by_white, int file, int rank) const {
    return is_attacked(*this, by_white, file, rank);
  }
};

// The largest number of candidates one position can give (well above any real position).
constexpr int CANDIDATE_CAPACITY = 256;

struct CandidateList {
  std::array<CompactMove, CANDIDATE_CAPACITY> moves;
  int count = 0;
};

// Layer `layer` of the game as a compact board; false when the position is one it does not take
// (not exactly one king a side, or the king entries disagree with the board).
bool board_from_layer(const State& s, int layer, CompactBoard& board);

// Every candidate of `side` in the game's generation order, castling included; legality is
// tested separately.
void generate_candidates(const CompactBoard& b, Side side, CandidateList& list);
// Keeps the candidates that are legal moves, as the game's list keeps them: the first 78 and, in
// entry 79, the last one (deliberate: the 80th legal move overwrites the 79th).
void keep_legal_list(const CompactBoard& b, Side side, CandidateList& list);
// The move made as the game makes it on a search layer (a promotion always becomes a queen).
void make_move(CompactBoard& b, CompactMove m);
// Is the king of `side` attacked?
bool in_check(const CompactBoard& b, Side side);
// Does `side` have any legal move?
bool has_legal_move(const CompactBoard& b, Side side);

// The hash of the position with `side` to move: pieces, castle-lost flags, side and the en
// passant chance where one exists.
std::uint64_t position_key(const CompactBoard& b, Side side);

}  // namespace korvald
