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
#include <type_traits>
#include <utility>

#include "rules/attack_rules.h"
#include "rules/candidate_rules.h"
#include "rules/move_code.h"
#include "rules/move_making_rules.h"
#include "rules/state.h"

namespace korvald {

// A move as two squares (square_index); castling is the rook onto its own king, as in the code.
struct CompactMove {
  std::uint8_t from = 0, to = 0;
  friend bool operator==(const CompactMove&, const CompactMove&) = default;
};

constexpr int move_code(CompactMove m) {
  return encode_move_code(square_file(m.from), square_rank(m.from), square_file(m.to),
                          square_rank(m.to));
}
// The move of a valid move code; nothing for any other number.
constexpr std::optional<CompactMove> compact_move_of(int code) {
  const std::optional<MoveSquares> m = decode_move(code);
  if (!m) return std::nullopt;
  return CompactMove{static_cast<std::uint8_t>(square_index(m->from_file, m->from_rank)),
                     static_cast<std::uint8_t>(square_index(m->to_file, m->to_rank))};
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

// Layer `layer` of the game as a compact board; false when the position is one it does not take
// (not exactly one king a side, or the king entries disagree with the board).
bool board_from_layer(const State& s, int layer, CompactBoard& board);

// The move made as the game makes it on a search layer (a promotion always becomes a queen).
void make_move(CompactBoard& b, CompactMove m);
// Is the king of `side` attacked?
bool in_check(const CompactBoard& b, Side side);

namespace compact_board_detail {

// A visit that returns nothing goes on; one that returns a bool goes on while it says true.
template <typename Visit, typename... Args>
inline bool visit_goes_on(Visit& visit, Args&&... args) {
  if constexpr (std::is_void_v<std::invoke_result_t<Visit&, Args...>>) {
    visit(std::forward<Args>(args)...);
    return true;
  } else {
    return visit(std::forward<Args>(args)...);
  }
}

}  // namespace compact_board_detail

// Every candidate of `side` (a move by the piece's own rules, castling included, its king not yet
// looked at) in the game's scan order: visit(CompactMove). A visit may return false to end the
// walk; the result is false when one did.
template <typename Visit>
bool for_each_candidate(const CompactBoard& b, Side side, Visit visit) {
  const auto move = [](int from_file, int from_rank, int to_file, int to_rank) {
    return CompactMove{static_cast<std::uint8_t>(square_index(from_file, from_rank)),
                       static_cast<std::uint8_t>(square_index(to_file, to_rank))};
  };
  const int sign = side == WHITE ? 1 : -1;
  if constexpr (std::is_void_v<std::invoke_result_t<Visit&, CompactMove>>) {
    auto emit = [&](int from_file, int from_rank, int to_file, int to_rank) {
      visit(move(from_file, from_rank, to_file, to_rank));
    };
    scan_candidates(b, sign, emit, [] { return false; });
    return true;
  } else {
    bool going = true;
    auto emit = [&](int from_file, int from_rank, int to_file, int to_rank) {
      if (going) going = visit(move(from_file, from_rank, to_file, to_rank));
    };
    scan_candidates(b, sign, emit, [&going] { return !going; });
    return going;
  }
}

// Every legal move of `side` in the game's scan order: each candidate made, and kept when it
// leaves the own king unattacked. visit(CompactMove, const CompactBoard& after) may return false
// to end the walk; the result is false when one did.
template <typename Visit>
bool for_each_legal_move(const CompactBoard& b, Side side, Visit visit) {
  return for_each_candidate(b, side, [&](CompactMove m) {
    CompactBoard after = b;
    make_move(after, m);
    if (in_check(after, side)) return true;
    return compact_board_detail::visit_goes_on(visit, m, static_cast<const CompactBoard&>(after));
  });
}

bool has_legal_move(const CompactBoard& b, Side side);
int candidate_count(const CompactBoard& b, Side side);
bool is_candidate(const CompactBoard& b, Side side, CompactMove m);
bool is_legal_move(const CompactBoard& b, Side side, CompactMove m);

// A list of moves as the game keeps one: up to 79 entries, and each move kept beyond them
// overwrites the last (deliberate, as the game's own lists do).
struct CompactMoveList {
  std::array<CompactMove, MOVE_LIST_CAPACITY> moves;
  int count = 0;

  void keep(CompactMove m) {
    count = list_entry_for_next_move(count);
    moves[count - 1] = m;
  }
  const CompactMove* begin() const { return moves.data(); }
  const CompactMove* end() const { return moves.data() + count; }
};

// The legal moves of `side` as the game's list holds them: the first 78 and the last.
CompactMoveList legal_move_list(const CompactBoard& b, Side side);

// The hash of the position with `side` to move: pieces, castle-lost flags, side and the en
// passant chance where one exists.
std::uint64_t position_key(const CompactBoard& b, Side side);

}  // namespace korvald
