/*
 * Gives the search a position it can copy, move on and score without touching the game's layers.
 * board_from_layer fills a board or refuses the position. Candidates are then listed without a
 * legality test, and one counts as legal once it has been made on a copy and the mover's king is
 * not attacked there. Squares and castle-lost flags change through put and lose_castling, which
 * keep the hash in step; position_key adds the side to move and en passant.
 */
#include "engine/search_board.h"

#include "engine/evaluation.h"
#include "engine/static_terms.h"

namespace korvald {
namespace {

// ---- Hash keys ----------------------------------------------------------------------------

constexpr std::uint64_t split_mix(std::uint64_t& state) {
  // The state moves on by a fixed odd step and the mixing is reversible, so the keys drawn in one
  // run of make_keys all differ.
  std::uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

constexpr int PIECE_CODES = 13;  // -6 to 6
constexpr int DEPTH_KEYS = 16;

// castle_lost has one key for each combination of the four flags; passant_file is indexed by files
// 1 to 8 directly, leaving entry 0 unread.
struct HashKeys {
  std::array<std::uint64_t, 64 * PIECE_CODES> piece{};
  std::array<std::uint64_t, 16> castle_lost{};
  std::array<std::uint64_t, 9> passant_file{};
  std::array<std::uint64_t, DEPTH_KEYS> depth{};
  std::uint64_t black_to_move = 0;
  std::array<std::uint64_t, SCORING_SETTLED_MOVE + 1> scoring{};
};

constexpr HashKeys make_keys() {
  HashKeys keys;
  std::uint64_t state = 0x4b4f52564c44ULL;
  for (auto& key : keys.piece) key = split_mix(state);
  for (auto& key : keys.castle_lost) key = split_mix(state);
  keys.castle_lost[0] = 0;
  for (auto& key : keys.passant_file) key = split_mix(state);
  for (auto& key : keys.depth) key = split_mix(state);
  keys.black_to_move = split_mix(state);
  for (auto& key : keys.scoring) key = split_mix(state);
  return keys;
}

constexpr HashKeys KEYS = make_keys();

inline std::uint64_t piece_key(int square, int piece) {
  // Square 10 takes entries 130 (piece -6) to 142 (piece 6); a piece outside that range would land
  // on a neighbouring square's keys.
  return KEYS.piece[square * PIECE_CODES + piece + 6];
}

inline void put(SearchBoard& b, int square, int piece) {
  // The old piece's key is taken out and the new one's put in, so this must run before the square
  // is overwritten. Empty squares have keys too, so hashes are relative to an empty board at 0.
  b.hash ^= piece_key(square, b.squares[square]) ^ piece_key(square, piece);
  b.squares[square] = static_cast<std::int8_t>(piece);
}

inline void lose_castling(SearchBoard& b, std::uint8_t bits) {
  const std::uint8_t lost = b.castle_lost_bits | bits;
  // Going from flags 1 to 3 swaps key 1 for key 3; when the bits were already lost, the two keys
  // cancel and the hash stays.
  b.hash ^= KEYS.castle_lost[b.castle_lost_bits] ^ KEYS.castle_lost[lost];
  b.castle_lost_bits = lost;
}

// The search board as the rules templates move it: every change keeps the hash up to date, and
// the computer always promotes to a queen.
struct SearchMover {
  SearchBoard& b;

  int at(int file, int rank) const { return b.at(file, rank); }
  void set(int file, int rank, int piece) { put(b, square_index(file, rank), piece); }
  void king_moved(bool white) {
    lose_castling(b, white ? WHITE_KINGSIDE_LOST | WHITE_QUEENSIDE_LOST
                           : BLACK_KINGSIDE_LOST | BLACK_QUEENSIDE_LOST);
  }
  void set_king(bool white, int file, int rank) {
    (white ? b.white_king : b.black_king) = static_cast<std::int8_t>(square_index(file, rank));
  }
  void set_last_move(int, int from_rank, int to_file, int to_rank) {
    b.last_from_rank = static_cast<std::int8_t>(from_rank);
    b.last_to_file = static_cast<std::int8_t>(to_file);
    b.last_to_rank = static_cast<std::int8_t>(to_rank);
  }
  static void paint(int, int) {}
  static int promotion_kind(int) { return QUEEN; }
};

// ---- Static scoring -----------------------------------------------------------------------

// The king of the side to move stands attacked `checks` times.
int mate_test(const SearchBoard& b, Side king_side, int checks) {
  if (checks == 0) return 0;
  // Legal moves are looked for only when the king is attacked, so a side with no legal move that
  // is not in check gets 0 here.
  const int magnitude = has_legal_move(b, king_side) ? CHECK_SCORE : MATE_SCORE;
  return king_side == WHITE ? -magnitude : magnitude;
}

}  // namespace

bool board_from_layer(const State& s, int layer, SearchBoard& board) {
  board = SearchBoard{};
  int white_kings = 0, black_kings = 0;
  for (int file = 1; file <= 8; ++file) {
    for (int rank = 1; rank <= 8; ++rank) {
      const int piece = s.board[layer][rank][file];
      if (piece < -KING || piece > KING) return false;
      put(board, square_index(file, rank), piece);
      if (piece == KING) ++white_kings;
      if (piece == -KING) ++black_kings;
    }
  }
  if (white_kings != 1 || black_kings != 1) return false;
  const int wf = s.white_king_file[layer], wr = s.white_king_rank[layer];
  const int bf = s.black_king_file[layer], br = s.black_king_rank[layer];
  // The king entries are checked before at uses them as indexes. A false return from here leaves
  // the board partly filled.
  if (!on_board(wf, wr) || !on_board(bf, br)) return false;
  if (board.at(wf, wr) != KING || board.at(bf, br) != -KING) return false;
  board.white_king = static_cast<std::int8_t>(square_index(wf, wr));
  board.black_king = static_cast<std::int8_t>(square_index(bf, br));
  std::uint8_t lost = 0;
  if (s.white_kingside_castle_lost[layer] != 0) lost |= WHITE_KINGSIDE_LOST;
  if (s.white_queenside_castle_lost[layer] != 0) lost |= WHITE_QUEENSIDE_LOST;
  if (s.black_kingside_castle_lost[layer] != 0) lost |= BLACK_KINGSIDE_LOST;
  if (s.black_queenside_castle_lost[layer] != 0) lost |= BLACK_QUEENSIDE_LOST;
  lose_castling(board, lost);
  // Only these three take part in any test; anything outside a byte cannot match one.
  const auto narrow = [](int value) {
    // Without the range test the cast could wrap a stray value onto a real one: 261 would become
    // 5. No file or rank equals -1.
    return static_cast<std::int8_t>(value >= 0 && value <= 9 ? value : -1);
  };
  board.last_from_rank = narrow(s.last_from_rank[layer]);
  board.last_to_file = narrow(s.last_to_file[layer]);
  board.last_to_rank = narrow(s.last_to_rank[layer]);
  return true;
}

void generate_candidates(const SearchBoard& b, Side side, CandidateList& list) {
  list.count = 0;
  auto add = [&list](int from_file, int from_rank, int to_file, int to_rank) {
    list.moves[list.count++] = {static_cast<std::uint8_t>(square_index(from_file, from_rank)),
                                static_cast<std::uint8_t>(square_index(to_file, to_rank))};
  };
  scan_candidates(b, side == WHITE ? 1 : -1, add, [] { return false; });
}

void keep_legal_list(const SearchBoard& b, Side side, CandidateList& list) {
  int legal = 0;
  for (int i = 0; i < list.count; ++i) {
    SearchBoard next = b;
    make_search_move(next, list.moves[i]);
    if (!own_king_attacked(next, side)) list.moves[legal++] = list.moves[i];
  }
  if (legal > MOVE_LIST_CAPACITY) {
    // With 81 legal moves, index 78 receives the move at index 80 and the count becomes 79.
    list.moves[MOVE_LIST_CAPACITY - 1] = list.moves[legal - 1];
    legal = MOVE_LIST_CAPACITY;
  }
  list.count = legal;
}

// Changes b in place and keeps nothing to undo it with, so callers that need the old position copy
// it first.
void make_search_move(SearchBoard& b, SearchMove m) {
  SearchMover mover{b};
  make_move_on(mover, square_file(m.from), square_rank(m.from), square_file(m.to),
               square_rank(m.to));
}

bool own_king_attacked(const SearchBoard& b, Side side) {
  const int king = side == WHITE ? b.white_king : b.black_king;
  return is_attacked(b, side == BLACK, square_file(king), square_rank(king));
}

bool has_legal_move(const SearchBoard& b, Side side) {
  CandidateList list;
  generate_candidates(b, side, list);
  for (int i = 0; i < list.count; ++i) {
    SearchBoard next = b;
    make_search_move(next, list.moves[i]);
    if (!own_king_attacked(next, side)) return true;
  }
  return false;
}

std::uint64_t position_key(const SearchBoard& b, Side side) {
  std::uint64_t key = b.hash;
  if (side == BLACK) key ^= KEYS.black_to_move;
  // En passant only counts where the game would generate the capture.
  const int file = b.last_to_file;
  if (file >= 1 && file <= 8) {
    const bool white = side == WHITE;
    // With White to move, a Black pawn that went from e7 to e5 adds the key of file 5 if a White
    // pawn stands on d5 or f5. Whether the capture would expose the king is not asked.
    const int from_rank = white ? 7 : 2, pawn_rank = white ? 5 : 4;
    const int pawn = white ? PAWN : -PAWN;
    if (b.last_from_rank == from_rank && b.last_to_rank == pawn_rank &&
        b.at(file, pawn_rank) == -pawn &&
        ((file > 1 && b.at(file - 1, pawn_rank) == pawn) ||
         (file < 8 && b.at(file + 1, pawn_rank) == pawn)))
      key ^= KEYS.passant_file[file];
  }
  return key;
}

// The mask keeps the index in range and needs DEPTH_KEYS to be a power of two; depths 16 apart,
// such as 3 and 19, share a key.
std::uint64_t depth_key(int remaining) { return KEYS.depth[remaining & (DEPTH_KEYS - 1)]; }

// Move numbers from 16 on share one key, so scores kept under it still match later in the game.
std::uint64_t scoring_key(int move_number) {
  return KEYS.scoring[scoring_move_number(move_number)];
}

int static_score(const SearchBoard& b, Side mover, int move_number) {
  const StaticTerms& terms = mover == WHITE ? AFTER_WHITE : AFTER_BLACK;
  AttackMap attackers[2];  // [0] Black's, [1] White's
  map_attackers(b, attackers[1], attackers[0]);
  int sum = 0;
  for (int square = 0; square < 64; ++square) {
    const int piece = b.squares[square];
    if (piece == EMPTY) continue;
    const int file = square_file(square), rank = square_rank(square);
    sum += piece_terms(
        terms, move_number, piece, file, rank,
        [&](Side king_side) {
          // A Black king picks map 1, White's attackers, and a White king picks map 0.
          return mate_test(b, king_side, attackers[king_side == BLACK][square].count);
        },
        [&] {
          return piece_en_prise(
              piece, [&](bool white_attackers) { return attackers[white_attackers][square]; });
        });
  }
  return stored_score(sum);
}

}  // namespace korvald
