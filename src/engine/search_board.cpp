#include "engine/search_board.h"

#include "engine/evaluation.h"
#include "engine/static_terms.h"

namespace korvald {
namespace {

// ---- Hash keys ----------------------------------------------------------------------------

constexpr std::uint64_t split_mix(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

constexpr int PIECE_CODES = 13;  // -6 to 6
constexpr int DEPTH_KEYS = 16;

struct HashKeys {
  std::array<std::uint64_t, 64 * PIECE_CODES> piece{};
  std::array<std::uint64_t, 16> castle_lost{};
  std::array<std::uint64_t, 9> passant_file{};
  std::array<std::uint64_t, DEPTH_KEYS> depth{};
  std::uint64_t black_to_move = 0;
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
  return keys;
}

constexpr HashKeys KEYS = make_keys();

inline std::uint64_t piece_key(int square, int piece) {
  return KEYS.piece[square * PIECE_CODES + piece + 6];
}

inline void put(SearchBoard& b, int square, int piece) {
  b.hash ^= piece_key(square, b.squares[square]) ^ piece_key(square, piece);
  b.squares[square] = static_cast<std::int8_t>(piece);
}

inline void lose_castling(SearchBoard& b, std::uint8_t bits) {
  const std::uint8_t lost = b.castle_lost | bits;
  b.hash ^= KEYS.castle_lost[b.castle_lost] ^ KEYS.castle_lost[lost];
  b.castle_lost = lost;
}

constexpr bool on_board(int file, int rank) {
  return static_cast<unsigned>(file - 1) < 8u && static_cast<unsigned>(rank - 1) < 8u;
}

// ---- Attack counting, as the game counts: batteries behind sliders, pawns and kings --------

constexpr int NO_ATTACKER = 7;
constexpr int NEVER = 99;

struct Tally {
  int count = 0;
  int least_kind = NO_ATTACKER;
  void record(int kind) {
    ++count;
    if (kind < least_kind) least_kind = kind;
  }
};

template <int SIGN>
inline void walk_line(const SearchBoard& b, int file, int rank, int df, int dr, int slider,
                      int near_pawn, Tally& tally) {
  file += df;
  rank += dr;
  if (!on_board(file, rank)) return;
  int kind = b.at(file, rank) * SIGN;
  if (kind == slider || kind == QUEEN || kind == KING || kind == near_pawn)
    tally.record(kind);
  else if (kind != EMPTY)
    return;
  for (file += df, rank += dr; on_board(file, rank); file += df, rank += dr) {
    kind = b.at(file, rank) * SIGN;
    if (kind == EMPTY) continue;
    if (kind != slider && kind != QUEEN) return;
    tally.record(kind);
  }
}

constexpr int ATTACK_KNIGHT_STEPS[8][2] = {{-1, -2}, {1, -2}, {-2, -1}, {2, -1},
                                           {-2, 1},  {2, 1},  {-1, 2},  {1, 2}};

// SIGN +1 counts White's attackers of the square, -1 Black's.
template <int SIGN>
Tally count_attackers(const SearchBoard& b, int f, int r) {
  Tally tally;
  for (const auto& step : ATTACK_KNIGHT_STEPS) {
    const int file = f + step[0], rank = r + step[1];
    if (on_board(file, rank) && b.at(file, rank) * SIGN == KNIGHT) tally.record(KNIGHT);
  }
  constexpr int behind = -SIGN;
  walk_line<SIGN>(b, f, r, -1, behind, BISHOP, PAWN, tally);
  walk_line<SIGN>(b, f, r, +1, behind, BISHOP, PAWN, tally);
  walk_line<SIGN>(b, f, r, -1, -behind, BISHOP, NEVER, tally);
  walk_line<SIGN>(b, f, r, +1, -behind, BISHOP, NEVER, tally);
  walk_line<SIGN>(b, f, r, 0, -1, ROOK, NEVER, tally);
  walk_line<SIGN>(b, f, r, 0, +1, ROOK, NEVER, tally);
  walk_line<SIGN>(b, f, r, -1, 0, ROOK, NEVER, tally);
  walk_line<SIGN>(b, f, r, +1, 0, ROOK, NEVER, tally);
  return tally;
}

// Whether any piece of SIGN's colour attacks the square: the count above, stopped at the first.
template <int SIGN>
bool attacked_by(const SearchBoard& b, int f, int r) {
  for (const auto& step : ATTACK_KNIGHT_STEPS) {
    const int file = f + step[0], rank = r + step[1];
    if (on_board(file, rank) && b.at(file, rank) * SIGN == KNIGHT) return true;
  }
  constexpr int behind = -SIGN;
  static constexpr int LINES[8][2] = {{-1, behind}, {1, behind}, {-1, -behind}, {1, -behind},
                                      {0, -1},      {0, 1},      {-1, 0},       {1, 0}};
  for (int line = 0; line < 8; ++line) {
    const int df = LINES[line][0], dr = LINES[line][1];
    const int slider = line < 4 ? BISHOP : ROOK;
    const int near_pawn = line < 2 ? PAWN : NEVER;
    int file = f + df, rank = r + dr;
    if (!on_board(file, rank)) continue;
    int kind = b.at(file, rank) * SIGN;
    if (kind == slider || kind == QUEEN || kind == KING || kind == near_pawn) return true;
    if (kind != EMPTY) continue;
    for (file += df, rank += dr; on_board(file, rank); file += df, rank += dr) {
      kind = b.at(file, rank) * SIGN;
      if (kind == EMPTY) continue;
      if (kind == slider || kind == QUEEN) return true;
      break;
    }
  }
  return false;
}

inline bool attacked_by_side(const SearchBoard& b, Side attacker, int f, int r) {
  return attacker == WHITE ? attacked_by<+1>(b, f, r) : attacked_by<-1>(b, f, r);
}

// ---- Generation, in the game's order ------------------------------------------------------

inline void add(CandidateList& list, int from_file, int from_rank, int to_file, int to_rank) {
  list.moves[list.count++] = {static_cast<std::uint8_t>(square_index(from_file, from_rank)),
                              static_cast<std::uint8_t>(square_index(to_file, to_rank))};
}

inline bool en_passant_allowed(const SearchBoard& b, int file, int from_rank, int pawn_rank) {
  return b.last_from_rank == from_rank && b.last_to_rank == pawn_rank && b.last_to_file == file;
}

void white_pawn(const SearchBoard& b, int f, int r, CandidateList& list) {
  if (r >= 8) return;
  if (b.at(f, r + 1) == EMPTY) {
    add(list, f, r, f, r + 1);
    if (r == 2 && b.at(f, 4) == EMPTY) add(list, f, r, f, 4);
  }
  for (const int side_file : {f + 1, f - 1}) {
    if (side_file < 1 || side_file > 8) continue;
    const bool capture = b.at(side_file, r + 1) < 0;
    if (capture ||
        (r == 5 && b.at(side_file, 5) == -PAWN && en_passant_allowed(b, side_file, 7, 5)))
      add(list, f, r, side_file, r + 1);
  }
}

void black_pawn(const SearchBoard& b, int f, int r, CandidateList& list) {
  if (r <= 1) return;
  if (b.at(f, r - 1) == EMPTY) {
    add(list, f, r, f, r - 1);
    if (r == 7 && b.at(f, 5) == EMPTY) add(list, f, r, f, 5);
  }
  for (const int side_file : {f + 1, f - 1}) {
    if (side_file < 1 || side_file > 8) continue;
    const bool capture = b.at(side_file, r - 1) > 0;
    if (capture || (r == 4 && b.at(side_file, 4) == PAWN && en_passant_allowed(b, side_file, 2, 4)))
      add(list, f, r, side_file, r - 1);
  }
}

constexpr int KNIGHT_STEPS[8][2] = {{-2, -1}, {-2, 1}, {-1, -2}, {-1, 2},
                                    {1, -2},  {1, 2},  {2, -1},  {2, 1}};
constexpr int KING_STEPS[8][2] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, 1},
                                  {0, -1},  {1, 0},  {1, -1}, {1, 1}};

void steps(const SearchBoard& b, int f, int r, int sign, const int (&offsets)[8][2],
           CandidateList& list) {
  for (const auto& step : offsets) {
    const int file = f + step[0], rank = r + step[1];
    if (on_board(file, rank) && b.at(file, rank) * sign <= 0) add(list, f, r, file, rank);
  }
}

void ray(const SearchBoard& b, int f, int r, int sign, int df, int dr, CandidateList& list) {
  for (int file = f + df, rank = r + dr; on_board(file, rank); file += df, rank += dr) {
    const int target = b.at(file, rank) * sign;
    if (target > 0) return;
    add(list, f, r, file, rank);
    if (target != 0) return;
  }
}

void bishop_rays(const SearchBoard& b, int f, int r, int sign, CandidateList& list) {
  ray(b, f, r, sign, -1, -1, list);
  ray(b, f, r, sign, -1, 1, list);
  ray(b, f, r, sign, 1, 1, list);
  ray(b, f, r, sign, 1, -1, list);
}

void rook_rays(const SearchBoard& b, int f, int r, int sign, CandidateList& list) {
  ray(b, f, r, sign, 1, 0, list);
  ray(b, f, r, sign, -1, 0, list);
  ray(b, f, r, sign, 0, 1, list);
  ray(b, f, r, sign, 0, -1, list);
}

// The rook's move onto its own king, as the game allows it: only the king's moves lose it.
void castling(const SearchBoard& b, int f, int r, int rook, CandidateList& list) {
  if (rook * b.at(5, r) != ROOK * KING) return;
  const bool white = rook > 0;
  const int home_rank = white ? 1 : 8;
  if (r != home_rank || (f != 1 && f != 8)) return;
  const bool queenside = f == 1;
  const int first_empty = queenside ? 2 : 6, last_empty = queenside ? 4 : 7;
  for (int file = first_empty; file <= last_empty; ++file)
    if (b.at(file, home_rank) != EMPTY) return;
  const std::uint8_t bit = white ? (queenside ? WHITE_QUEENSIDE_LOST : WHITE_KINGSIDE_LOST)
                                 : (queenside ? BLACK_QUEENSIDE_LOST : BLACK_KINGSIDE_LOST);
  if (b.castle_lost & bit) return;
  const int first_safe = queenside ? 3 : 5;
  for (int file = first_safe; file <= first_safe + 2; ++file)
    if (attacked_by_side(b, white ? BLACK : WHITE, file, home_rank)) return;
  add(list, f, r, 5, home_rank);
}

void piece_candidates(const SearchBoard& b, int f, int r, int piece, int sign,
                      CandidateList& list) {
  switch (piece * sign) {
    case PAWN:
      if (sign > 0)
        white_pawn(b, f, r, list);
      else
        black_pawn(b, f, r, list);
      break;
    case KNIGHT:
      steps(b, f, r, sign, KNIGHT_STEPS, list);
      break;
    case BISHOP:
      bishop_rays(b, f, r, sign, list);
      break;
    case ROOK:
      rook_rays(b, f, r, sign, list);
      castling(b, f, r, piece, list);
      break;
    case QUEEN:
      bishop_rays(b, f, r, sign, list);
      rook_rays(b, f, r, sign, list);
      break;
    case KING:
      steps(b, f, r, sign, KING_STEPS, list);
      break;
  }
}

// ---- Static scoring -----------------------------------------------------------------------

// The game's exchange test for the piece on (file, rank).
bool en_prise(const SearchBoard& b, int piece, int file, int rank) {
  const bool white = piece > 0;
  const int value = white ? piece : -piece;
  const bool pawn_or_minor = value <= BISHOP;

  const Tally attack =
      white ? count_attackers<-1>(b, file, rank) : count_attackers<+1>(b, file, rank);
  if (attack.count == 0) return false;
  int a = attack.least_kind;
  if (pawn_or_minor && a == BISHOP) a = KNIGHT;
  if ((value == KNIGHT || value == BISHOP) && a == PAWN) return true;
  if (value == ROOK && a < ROOK) return true;
  if (value == QUEEN && a < QUEEN) return true;

  const Tally defence =
      white ? count_attackers<+1>(b, file, rank) : count_attackers<-1>(b, file, rank);
  if (defence.count == 0) return true;
  int d = defence.least_kind;
  if (pawn_or_minor && d == BISHOP) d = KNIGHT;
  if (a > d) return false;
  if (a == d && attack.count <= defence.count) return false;
  return true;
}

int mate_test(const SearchBoard& b, Side king_side, int file, int rank) {
  if (!attacked_by_side(b, king_side == WHITE ? BLACK : WHITE, file, rank)) return 0;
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
    return static_cast<std::int8_t>(value >= 0 && value <= 9 ? value : -1);
  };
  board.last_from_rank = narrow(s.last_from_rank[layer]);
  board.last_to_file = narrow(s.last_to_file[layer]);
  board.last_to_rank = narrow(s.last_to_rank[layer]);
  return true;
}

void generate_candidates(const SearchBoard& b, Side side, CandidateList& list) {
  list.count = 0;
  const int sign = side == WHITE ? 1 : -1;
  for (int square = 0; square < 64; ++square) {
    const int piece = b.squares[square];
    if (piece * sign <= 0) continue;
    piece_candidates(b, square_file(square), square_rank(square), piece, sign, list);
  }
}

void make_search_move(SearchBoard& b, SearchMove m) {
  const int ff = square_file(m.from), fr = square_rank(m.from);
  const int tf = square_file(m.to), tr = square_rank(m.to);
  const int mover = b.squares[m.from], target = b.squares[m.to];
  const int mover_kind = mover < 0 ? -mover : mover;
  const int target_kind = target < 0 ? -target : target;

  bool plain = true;
  if (mover_kind == KING) {
    lose_castling(b, mover == KING ? WHITE_KINGSIDE_LOST | WHITE_QUEENSIDE_LOST
                                   : BLACK_KINGSIDE_LOST | BLACK_QUEENSIDE_LOST);
  } else if (mover_kind == PAWN && ff != tf && target_kind == EMPTY) {
    put(b, m.to, mover);
    put(b, m.from, EMPTY);
    const int passed_rank = tr == 3 ? 4 : 5;
    put(b, square_index(tf, passed_rank), EMPTY);
    plain = false;
  } else if (target_kind == KING) {
    // Any other piece onto a king's square is castling of that king's side, as the game makes it.
    const bool black = target == -KING;
    const int home_rank = black ? 8 : 1, sign = black ? -1 : 1;
    put(b, square_index(ff, home_rank), EMPTY);
    put(b, square_index(5, home_rank), EMPTY);
    const bool queenside = ff == 1;
    const int king_file = queenside ? 3 : 7, rook_file = queenside ? 4 : 6;
    put(b, square_index(king_file, home_rank), KING * sign);
    put(b, square_index(rook_file, home_rank), ROOK * sign);
    if (black) {
      lose_castling(b, BLACK_KINGSIDE_LOST | BLACK_QUEENSIDE_LOST);
      b.black_king = static_cast<std::int8_t>(square_index(king_file, home_rank));
    } else {
      lose_castling(b, WHITE_KINGSIDE_LOST | WHITE_QUEENSIDE_LOST);
      b.white_king = static_cast<std::int8_t>(square_index(king_file, home_rank));
    }
    plain = false;
  } else if (mover_kind == PAWN && (tr == 1 || tr == 8)) {
    put(b, m.from, tr == 8 ? QUEEN : -QUEEN);
  }

  if (plain) {
    const int moving = b.squares[m.from];
    put(b, m.to, moving);
    put(b, m.from, EMPTY);
  }

  b.last_from_rank = static_cast<std::int8_t>(fr);
  b.last_to_file = static_cast<std::int8_t>(tf);
  b.last_to_rank = static_cast<std::int8_t>(tr);
  if (b.squares[m.to] == KING)
    b.white_king = static_cast<std::int8_t>(m.to);
  else if (b.squares[m.to] == -KING)
    b.black_king = static_cast<std::int8_t>(m.to);
}

bool own_king_attacked(const SearchBoard& b, Side side) {
  const int king = side == WHITE ? b.white_king : b.black_king;
  return attacked_by_side(b, side == WHITE ? BLACK : WHITE, square_file(king), square_rank(king));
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

std::uint64_t depth_key(int remaining) { return KEYS.depth[remaining & (DEPTH_KEYS - 1)]; }

int static_score(const SearchBoard& b, Side mover, int move_number) {
  const StaticTerms& terms = mover == WHITE ? AFTER_WHITE : AFTER_BLACK;
  int sum = 0;
  for (int square = 0; square < 64; ++square) {
    const int piece = b.squares[square];
    if (piece == EMPTY) continue;
    const int file = square_file(square), rank = square_rank(square);
    sum += piece_terms(
        terms, move_number, piece, file, rank,
        [&](Side king_side) { return mate_test(b, king_side, file, rank); },
        [&] { return en_prise(b, piece, file, rank); });
  }
  return stored_score(sum);
}

}  // namespace korvald
