#include "game/chess_position.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cstdlib>
#include <iterator>
#include <utility>

#include "platform/number_format.h"
#include "rules/compact_board.h"
#include "rules/fen.h"
#include "rules/layer_board.h"
#include "rules/move_code.h"
#include "rules/move_making_rules.h"
#include "rules/position.h"

namespace korvald {
namespace {

// A wing's right stands at the index of its castle-lost bit.
constexpr int right_index(std::uint8_t bit) { return std::countr_zero(bit); }
constexpr int WHITE_KINGSIDE = right_index(WHITE_KINGSIDE_LOST);
constexpr int WHITE_QUEENSIDE = right_index(WHITE_QUEENSIDE_LOST);
constexpr int BLACK_KINGSIDE = right_index(BLACK_KINGSIDE_LOST);
constexpr int BLACK_QUEENSIDE = right_index(BLACK_QUEENSIDE_LOST);
constexpr int PROMOTION_ORDER[] = {QUEEN, ROOK, BISHOP, KNIGHT};

// Layer 1 moved as the game moves it, with the promotion piece the mover chose and no screen.
struct PlayedLayer : LayerBoard {
  int promotion;
  void paint(int, int) {}
  int promotion_kind(int) const { return promotion; }
};

// Indexed by piece kind. The two blanks stand for empty and pawn, neither of which a pawn can
// become.
char piece_letter(int kind) { return "  nbrq"[kind]; }

// A pawn's move onto its last rank: the mover chooses the piece.
bool promotes(const CompactBoard& board, CompactMove m) {
  // Either end rank will do for both colours: a pawn never moves backwards, so the only end rank
  // it can reach is its last.
  const int mover = board.squares[m.from], to_rank = square_rank(m.to);
  return (mover == PAWN || mover == -PAWN) && (to_rank == 1 || to_rank == 8);
}

ChessMove chess_move(const CompactBoard& board, CompactMove m, int promotion) {
  ChessMove move;
  move.from_file = square_file(m.from);
  move.from_rank = square_rank(m.from);
  move.to_file = square_file(m.to);
  move.to_rank = square_rank(m.to);
  move.code = move_code(m);
  move.promotion = promotion;
  // Pieces of one colour share a sign, so a positive product means the mover lands on its own
  // side. Among legal moves only castling does that.
  const int mover = board.squares[m.from], target = board.squares[m.to];
  if (target != EMPTY && mover * target > 0) {
    // The rook onto its own king: the king steps two squares toward the rook.
    move.castling = true;
    // The code set above keeps the rook's squares, while these become the king's: h1 onto e1 is
    // shown as e1 to g1, a1 onto e1 as e1 to c1.
    move.from_file = 5;
    move.from_rank = move.to_rank;
    move.to_file = square_file(m.from) == 8 ? 7 : 3;
  }
  return move;
}

}  // namespace

std::uint8_t corner_castling(int file, int rank) {
  if (rank == 1 && file == 8) return WHITE_KINGSIDE_LOST;
  if (rank == 1 && file == 1) return WHITE_QUEENSIDE_LOST;
  if (rank == 8 && file == 8) return BLACK_KINGSIDE_LOST;
  if (rank == 8 && file == 1) return BLACK_QUEENSIDE_LOST;
  return 0;
}

std::string coordinate_text(const ChessMove& m) {
  std::string text = square_name(m.from_file, m.from_rank) + square_name(m.to_file, m.to_rank);
  if (m.promotion != EMPTY) text += piece_letter(m.promotion);
  return text;
}

ChessPosition::ChessPosition(CastlingRule rule) : rule_(rule) { set_start(); }

void ChessPosition::set_start() {
  // Starting from a new State drops whatever the last game left there, such as the last move; only
  // the two book fields are carried over.
  State fresh;
  fresh.book_value = state_.book_value;  // a loaded book stays loaded
  fresh.book_link = state_.book_link;
  state_ = fresh;
  set_start_position(state_);
  state_.side_to_move = WHITE;
  state_.move_number = 1;
  for (bool& right : rights_) right = true;
  halfmove_clock_ = 0;
}

std::optional<std::string> ChessPosition::load_fen(std::string_view fen) {
  State loaded = state_;
  if (auto problem = korvald::load_fen(loaded, fen)) return problem;
  loaded.position_set_up = 1;
  const std::vector<std::string_view> fields = [&] {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while ((i = fen.find_first_not_of(" \t", i)) != std::string_view::npos) {
      const std::size_t end = std::min(fen.find_first_of(" \t", i), fen.size());
      words.push_back(fen.substr(i, end - i));
      i = end;
    }
    return words;
  }();
  // load_fen has checked the clock's range.
  halfmove_clock_ =
      fields.size() >= 5
          ? static_cast<int>(whole_number(fields[4], 0, MAX_HALFMOVE_CLOCK).value_or(0))
          : 0;
  loaded.book_active = 0;
  state_ = loaded;
  rights_from_layer();
  set_castle_lost_flags();
  return std::nullopt;
}

void ChessPosition::take_layer(const State& game) {
  // Everything not copied below takes its start value, so nothing of the former position lingers.
  set_start();
  state_.board[1] = game.board[1];
  copy_layer_facts(game, 1, state_, 1);
  state_.side_to_move = game.side_to_move == BLACK ? BLACK : WHITE;
  state_.move_number = game.move_number;
  state_.position_set_up = 1;
  state_.book_active = 0;
  halfmove_clock_ = 0;
  rights_from_layer();
  // Under the game's own rule the flags must stay as they are: writing the rights into them would
  // make a rook away from home cost its side the castling.
  if (rule_ == CastlingRule::standard) set_castle_lost_flags();
}

void ChessPosition::rights_from_layer() {
  const BoardLayer& b = state_.board[1];
  // The board is indexed by rank, then file, so b[1][5] is e1 and b[8][5] is e8.
  const bool white_home = b[1][5] == KING, black_home = b[8][5] == -KING;
  rights_[WHITE_KINGSIDE] = !state_.white_kingside_castle_lost[1] && white_home && b[1][8] == ROOK;
  rights_[WHITE_QUEENSIDE] =
      !state_.white_queenside_castle_lost[1] && white_home && b[1][1] == ROOK;
  rights_[BLACK_KINGSIDE] = !state_.black_kingside_castle_lost[1] && black_home && b[8][8] == -ROOK;
  rights_[BLACK_QUEENSIDE] =
      !state_.black_queenside_castle_lost[1] && black_home && b[8][1] == -ROOK;
}

std::vector<ChessMove> ChessPosition::legal_moves() const {
  std::vector<ChessMove> moves;
  CompactBoard board;
  // When no compact board can be built from the layer, the list is empty.
  if (!board_from_layer(state_, 1, board)) return moves;
  for_each_legal_move(board, side_to_move(), [&](CompactMove m, const CompactBoard&) {
    if (promotes(board, m)) {
      for (const int kind : PROMOTION_ORDER) moves.push_back(chess_move(board, m, kind));
    } else {
      moves.push_back(chess_move(board, m, EMPTY));
    }
  });
  return moves;
}

std::optional<ChessMove> ChessPosition::find_move(std::string_view text) const {
  std::string wanted;
  // Lower case lets E2E4 and O-O match. The cast matters because tolower is undefined for a
  // negative char.
  for (const char c : text)
    wanted += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const bool short_castle = wanted == "o-o" || wanted == "0-0";
  const bool long_castle = wanted == "o-o-o" || wanted == "0-0-0";
  for (const ChessMove& m : legal_moves()) {
    if (m.castling && (short_castle || long_castle)) {
      // For O-O the comparison asks for file 7; for O-O-O short_castle is false, so it picks the
      // castling that does not end on file 7.
      if ((m.to_file == 7) == short_castle) return m;
      continue;
    }
    const std::string written = coordinate_text(m);
    if (written == wanted) return m;
    // A promotion written without its piece is a queen's.
    if (m.promotion == QUEEN && written.substr(0, 4) == wanted) return m;
  }
  return std::nullopt;
}

// The code is checked against the legal moves of the present position, so a malformed or illegal
// one gives nullopt. The promotion argument counts only when a pawn reaches its last rank; for
// other moves it is ignored, and a caller may pass any kind.
std::optional<ChessMove> ChessPosition::find_code(int code, int promotion) const {
  const std::optional<CompactMove> m = compact_move_of(code);
  CompactBoard board;
  if (!m || !board_from_layer(state_, 1, board) || !is_legal_move(board, side_to_move(), *m))
    return std::nullopt;
  if (!promotes(board, *m)) return chess_move(board, *m, EMPTY);
  if (std::find(std::begin(PROMOTION_ORDER), std::end(PROMOTION_ORDER), promotion) ==
      std::end(PROMOTION_ORDER))
    return std::nullopt;
  return chess_move(board, *m, promotion);
}

void ChessPosition::play(const ChessMove& m) {
  State& s = state_;
  const bool resets_count = std::abs(s.board[1][m.from_rank][m.from_file]) == PAWN ||
                            (!m.castling && s.board[1][m.to_rank][m.to_file] != EMPTY);
  halfmove_clock_ = resets_count ? 0 : halfmove_clock_ + 1;
  const MoveSquares squares = split_move_code(m.code);
  PlayedLayer layer{{s, 1}, m.promotion == EMPTY ? QUEEN : m.promotion};
  make_move_on(layer, squares.from_file, squares.from_rank, squares.to_file, squares.to_rank);
  lose_rights_for(m);
  if (rule_ == CastlingRule::standard) set_castle_lost_flags();
  if (s.side_to_move == BLACK) ++s.move_number;
  s.side_to_move = other_side(static_cast<Side>(s.side_to_move));
}

void ChessPosition::lose_rights_for(const ChessMove& m) {
  if (m.castling || std::abs(state_.board[1][m.to_rank][m.to_file]) == KING) {
    const bool white = state_.board[1][m.to_rank][m.to_file] > 0;
    rights_[white ? WHITE_KINGSIDE : BLACK_KINGSIDE] = false;
    rights_[white ? WHITE_QUEENSIDE : BLACK_QUEENSIDE] = false;
  }
  // A rook leaving its corner, or taken there.
  for (const auto& [file, rank] : {std::pair{m.from_file, m.from_rank}, {m.to_file, m.to_rank}})
    if (const std::uint8_t bit = corner_castling(file, rank)) rights_[right_index(bit)] = false;
}

void ChessPosition::set_castle_lost_flags() {
  state_.white_kingside_castle_lost[1] = rights_[WHITE_KINGSIDE] ? 0 : 1;
  state_.white_queenside_castle_lost[1] = rights_[WHITE_QUEENSIDE] ? 0 : 1;
  state_.black_kingside_castle_lost[1] = rights_[BLACK_KINGSIDE] ? 0 : 1;
  state_.black_queenside_castle_lost[1] = rights_[BLACK_QUEENSIDE] ? 0 : 1;
}

// The rights follow the standard rule even when the position plays by the game's own. A rook that
// moved and came home may therefore castle in the game and still be answered with false here.
bool ChessPosition::standard_castling(const ChessMove& m) const {
  if (!m.castling) return true;
  const bool white = m.from_rank == 1, kingside = m.to_file == 7;
  return rights_[white ? (kingside ? WHITE_KINGSIDE : WHITE_QUEENSIDE)
                       : (kingside ? BLACK_KINGSIDE : BLACK_QUEENSIDE)];
}

std::string ChessPosition::fen() const {
  static constexpr char LETTERS[] = "kqrbnp.PNBRQK";  // indexed by piece code + 6
  std::string text;
  for (int rank = 8; rank >= 1; --rank) {
    int empty = 0;
    for (int file = 1; file <= 8; ++file) {
      const int piece = state_.board[1][rank][file];
      if (piece == EMPTY) {
        ++empty;
        continue;
      }
      if (empty > 0) text += static_cast<char>('0' + empty);
      empty = 0;
      text += LETTERS[piece + 6];
    }
    if (empty > 0) text += static_cast<char>('0' + empty);
    if (rank > 1) text += '/';
  }
  text += side_to_move() == WHITE ? " w " : " b ";
  const std::string castling =
      std::string(rights_[WHITE_KINGSIDE] ? "K" : "") + (rights_[WHITE_QUEENSIDE] ? "Q" : "") +
      (rights_[BLACK_KINGSIDE] ? "k" : "") + (rights_[BLACK_QUEENSIDE] ? "q" : "");
  text += castling.empty() ? "-" : castling;
  // The game's last move tells of a double step: en passant is possible behind it.
  const int last_from = state_.last_from_rank[1], last_to = state_.last_to_rank[1];
  const int pawn_file = state_.last_to_file[1];
  const int pawn = state_.board[1][last_to == 0 ? 1 : last_to][pawn_file == 0 ? 1 : pawn_file];
  if (pawn_file != 0 && std::abs(pawn) == PAWN && std::abs(last_from - last_to) == 2) {
    text += ' ' + square_name(pawn_file, (last_from + last_to) / 2);
  } else {
    text += " -";
  }
  text += ' ' + std::to_string(halfmove_clock_) + ' ' + std::to_string(state_.move_number);
  return text;
}

bool ChessPosition::in_check() const {
  CompactBoard board;
  if (!board_from_layer(state_, 1, board)) return false;
  return korvald::in_check(board, side_to_move());
}

PositionStatus ChessPosition::status() const {
  // No legal move ends the game either way; check alone separates mate from stalemate.
  if (!legal_moves().empty()) return PositionStatus::playing;
  return in_check() ? PositionStatus::checkmate : PositionStatus::stalemate;
}

}  // namespace korvald
