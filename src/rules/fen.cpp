#include "rules/fen.h"

#include <climits>
#include <vector>

#include "platform/number_format.h"
#include "rules/attacks.h"

namespace korvald {
namespace {

// Runs of spaces and tabs count as one separator, so no field is ever empty. The fields are views
// into the text, which must outlive them.
std::vector<std::string_view> split_fields(std::string_view text) {
  std::vector<std::string_view> fields;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == ' ' || text[i] == '\t') {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < text.size() && text[end] != ' ' && text[end] != '\t') ++end;
    fields.push_back(text.substr(i, end - i));
    i = end;
  }
  return fields;
}

// Capitals give White's positive codes and small letters Black's negative ones. EMPTY doubles as
// the answer for a character that is no piece.
int piece_code(char c) {
  switch (c) {
    case 'P':
      return PAWN;
    case 'N':
      return KNIGHT;
    case 'B':
      return BISHOP;
    case 'R':
      return ROOK;
    case 'Q':
      return QUEEN;
    case 'K':
      return KING;
    case 'p':
      return -PAWN;
    case 'n':
      return -KNIGHT;
    case 'b':
      return -BISHOP;
    case 'r':
      return -ROOK;
    case 'q':
      return -QUEEN;
    case 'k':
      return -KING;
    default:
      return EMPTY;
  }
}

std::string malformed(std::string_view why) { return "malformed FEN: " + std::string(why); }

// A refusal is one line of plain text, whatever the FEN held.
std::string shown_character(char c) {
  if (c >= ' ' && c <= '~') return std::string("'") + c + "'";
  // The cast keeps a byte above 127 from showing as negative where char is signed: 233 rather than
  // -23.
  return "of code " + std::to_string(static_cast<unsigned char>(c));
}

struct CastlingField {
  bool white_kingside = false, white_queenside = false;
  bool black_kingside = false, black_queenside = false;
};

// Letters may come in any order, but a repeated one is refused, since its flag is already set:
// "KK" fails at the second K.
std::optional<CastlingField> read_castling(std::string_view field) {
  CastlingField rights;
  if (field == "-") return rights;
  for (const char c : field) {
    bool* right = c == 'K'   ? &rights.white_kingside
                  : c == 'Q' ? &rights.white_queenside
                  : c == 'k' ? &rights.black_kingside
                  : c == 'q' ? &rights.black_queenside
                             : nullptr;
    if (right == nullptr || *right) return std::nullopt;
    *right = true;
  }
  return rights;
}

// The file and rank are those of the last king met, so they identify the king only when the count
// is 1.
struct KingSquare {
  int count = 0, file = 0, rank = 0;
};

// Both king records must come in zeroed, as the scan adds to their counts. A misplaced pawn is
// reported before a missing or extra king.
std::optional<std::string> check_pieces(const BoardLayer& layer, KingSquare& white_king,
                                        KingSquare& black_king) {
  for (int rank = 1; rank <= 8; ++rank) {
    for (int file = 1; file <= 8; ++file) {
      const int code = layer[rank][file];
      if ((code == PAWN || code == -PAWN) && (rank == 1 || rank == 8))
        return "pawn on rank " + std::to_string(rank);
      if (code == KING || code == -KING) {
        KingSquare& king = code == KING ? white_king : black_king;
        ++king.count;
        king.file = file;
        king.rank = rank;
      }
    }
  }
  for (const auto& [king, colour] : {std::pair{&white_king, "White"}, {&black_king, "Black"}}) {
    if (king->count == 0) return std::string("missing ") + colour + " king";
    if (king->count > 1) return std::string("two ") + colour + " kings";
  }
  return std::nullopt;
}

}  // namespace

// Reads from rank 8 down, with file as the next square to fill, so 9 means the rank is full. For
// "4P3" it goes from 1 to 5, the pawn lands on file 5, and the 3 takes it from 6 to 9. Digits only
// skip squares without writing them, so the layer must come in empty; on failure it may be partly
// filled.
std::optional<std::string> read_placement(std::string_view field, BoardLayer& layer) {
  int rank = 8, file = 1;
  for (const char c : field) {
    if (c == '/') {
      if (file != 9) return malformed("rank " + std::to_string(rank) + " does not have 8 squares");
      // Stops a ninth rank before anything could be written to rank 0.
      if (--rank < 1) return malformed("more than 8 ranks");
      file = 1;
    } else if (c >= '1' && c <= '8') {
      file += c - '0';
      if (file > 9) return malformed("rank " + std::to_string(rank) + " has more than 8 squares");
    } else if (const int code = piece_code(c); code != EMPTY) {
      // Must precede the write below, which would otherwise go to file 9.
      if (file > 8) return malformed("rank " + std::to_string(rank) + " has more than 8 squares");
      layer[rank][file++] = static_cast<i16>(code);
    } else {
      return malformed("unexpected character " + shown_character(c) + " in the board");
    }
  }
  // The loop checks a rank only when a slash ends it, so too few ranks and a short last rank are
  // caught here.
  if (rank != 1) return malformed("the board needs 8 ranks");
  if (file != 9) return malformed("rank 1 does not have 8 squares");
  return std::nullopt;
}

std::optional<std::string> load_fen(State& s, std::string_view fen) {
  const std::vector<std::string_view> fields = split_fields(fen);
  if (fields.size() < 4 || fields.size() > 6)
    return malformed("expected 4 to 6 fields, found " + std::to_string(fields.size()));

  BoardLayer layer{};
  if (auto problem = read_placement(fields[0], layer)) return problem;

  if (fields[1] != "w" && fields[1] != "b") return malformed("side to move must be w or b");
  const Side side = fields[1] == "w" ? WHITE : BLACK;

  const std::optional<CastlingField> castling = read_castling(fields[2]);
  if (!castling) return malformed("castling field must be - or distinct letters of KQkq");

  const std::string_view passant = fields[3];
  int passant_file = 0;
  if (passant != "-") {
    const int wanted_rank = side == WHITE ? 6 : 3;
    if (passant.size() != 2 || passant[0] < 'a' || passant[0] > 'h' ||
        passant[1] != '0' + wanted_rank)
      return malformed("en passant square must be - or a square on rank " +
                       std::to_string(wanted_rank));
    passant_file = passant[0] - 'a' + 1;
  }

  if (fields.size() >= 5) {
    // Bounded, so that counting on from it can never overflow.
    const auto clock = whole_number(fields[4], INT_MIN, INT_MAX);
    if (!clock) return malformed("half-move clock must be a number");
    if (*clock < 0 || *clock > MAX_HALFMOVE_CLOCK)
      return malformed("half-move clock must be 0 to " + std::to_string(MAX_HALFMOVE_CLOCK));
  }
  int move_number = 1;
  if (fields.size() == 6) {
    const auto number = whole_number(fields[5], INT_MIN, INT_MAX);
    if (!number || *number < 1 || *number > 9999)
      return malformed("full-move number must be 1 to 9999");
    move_number = static_cast<int>(*number);
  }

  KingSquare white_king, black_king;
  if (auto problem = check_pieces(layer, white_king, black_king)) return problem;

  if (passant_file != 0) {
    // The pawn that just stepped twice stands in front of the square it passed.
    const int passed_rank = side == WHITE ? 6 : 3, pawn_rank = side == WHITE ? 5 : 4;
    const int pawn = side == WHITE ? -PAWN : PAWN;
    if (layer[passed_rank][passant_file] != EMPTY || layer[pawn_rank][passant_file] != pawn)
      return "en passant square " + std::string(passant) + " does not follow a double step";
  }

  // The side that has just moved cannot have left its king attacked.
  State trial;
  trial.board[1] = layer;
  trial.ply = 1;
  const KingSquare& resting_king = side == WHITE ? black_king : white_king;
  trial.probe_file = static_cast<i16>(resting_king.file);
  trial.probe_rank = static_cast<i16>(resting_king.rank);
  if (side == WHITE)
    count_white_attackers(trial);
  else
    count_black_attackers(trial);
  if (trial.attacker_count != 0) return std::string("the side not to move is in check");

  s.board[1] = layer;
  s.white_king_file[1] = static_cast<i16>(white_king.file);
  s.white_king_rank[1] = static_cast<i16>(white_king.rank);
  s.black_king_file[1] = static_cast<i16>(black_king.file);
  s.black_king_rank[1] = static_cast<i16>(black_king.rank);
  s.white_kingside_castle_lost[1] = castling->white_kingside ? 0 : 1;
  s.white_queenside_castle_lost[1] = castling->white_queenside ? 0 : 1;
  s.black_kingside_castle_lost[1] = castling->black_kingside ? 0 : 1;
  s.black_queenside_castle_lost[1] = castling->black_queenside ? 0 : 1;
  s.last_from_file[1] = s.last_from_rank[1] = s.last_to_file[1] = s.last_to_rank[1] = 0;
  if (passant_file != 0) {
    s.last_from_file[1] = s.last_to_file[1] = static_cast<i16>(passant_file);
    s.last_from_rank[1] = side == WHITE ? 7 : 2;
    s.last_to_rank[1] = side == WHITE ? 5 : 4;
  }
  s.side_to_move = side;
  s.move_number = static_cast<i16>(move_number);
  return std::nullopt;
}

}  // namespace korvald
