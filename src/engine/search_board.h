#pragma once
// The fast search's own copy of a position: one small value per position, copied on every move,
// with a hash of everything a score depends on. Generation, move making, attack counting and the
// two static scorings give the same results as the layered board of the game.

#include <array>
#include <cstdint>

#include "rules/board_rules.h"
#include "rules/state.h"

namespace korvald {

struct SearchMove {
  std::uint8_t from = 0, to = 0;
  friend bool operator==(const SearchMove&, const SearchMove&) = default;
};

constexpr int move_code(SearchMove m) {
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

struct SearchBoard {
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
  std::array<SearchMove, CANDIDATE_CAPACITY> moves;
  int count = 0;
};

// Layer `layer` of the game as a search board; false when the position is one the fast search
// does not take (not exactly one king a side, or the king entries disagree with the board).
bool board_from_layer(const State& s, int layer, SearchBoard& board);

// Every candidate of `side` in the game's generation order, castling included; legality is
// tested separately.
void generate_candidates(const SearchBoard& b, Side side, CandidateList& list);
// Keeps the candidates that are legal moves, as the game's list keeps them: the first 78 and, in
// entry 79, the last one (deliberate: the 80th legal move overwrites the 79th).
void keep_legal_list(const SearchBoard& b, Side side, CandidateList& list);
// The move made as the game makes it on a search layer (the computer always promotes to a queen).
void make_search_move(SearchBoard& b, SearchMove m);
// After a move of `side`: is that side's king attacked?
bool own_king_attacked(const SearchBoard& b, Side side);
// Does `side` have any legal move?
bool has_legal_move(const SearchBoard& b, Side side);

// The hash of the position with `side` to move: pieces, castle-lost flags, side and the en
// passant chance where one exists.
std::uint64_t position_key(const SearchBoard& b, Side side);
// Keys mixed in for the remaining depth of a search, and for the move number as the scoring sees
// it: a score depends on both.
std::uint64_t depth_key(int remaining);
std::uint64_t scoring_key(int move_number);

// The static score of the position after a move of `mover`, as the game's two scorings give it.
int static_score(const SearchBoard& b, Side mover, int move_number);

}  // namespace korvald
