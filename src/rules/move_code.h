#pragma once
// The four-digit move code: from-file, from-rank, to-file and to-rank, each 1 to 8 (e2-e4 is
// 5254). Castling is the rook's move onto its own king's square (8151); en passant is the pawn's
// diagonal step; a promotion names no piece.

#include <optional>
#include <string>

namespace korvald {

struct MoveSquares {
  int from_file = 0, from_rank = 0, to_file = 0, to_rank = 0;
  friend bool operator==(const MoveSquares&, const MoveSquares&) = default;
};

// A square's name as chess programs write it: "e2".
inline std::string square_name(int file, int rank) {
  return {static_cast<char>('a' + file - 1), static_cast<char>('0' + rank)};
}

constexpr int encode_move_code(int from_file, int from_rank, int to_file, int to_rank) {
  return from_file * 1000 + from_rank * 100 + to_file * 10 + to_rank;
}
constexpr int encode_move_code(const MoveSquares& m) {
  return encode_move_code(m.from_file, m.from_rank, m.to_file, m.to_rank);
}

// The four digits by the game's own formulas, whatever the number: only a valid code gives
// squares of the board.
constexpr MoveSquares split_move_code(int code) {
  MoveSquares m;
  m.from_file = code / 1000;
  m.from_rank = code / 100 - 10 * m.from_file;
  m.to_file = code / 10 - 100 * m.from_file - 10 * m.from_rank;
  m.to_rank = code - 1000 * m.from_file - 100 * m.from_rank - 10 * m.to_file;
  return m;
}

// Four digits, each 1 to 8.
constexpr bool is_move_code(int code) {
  if (code < 1111 || code > 8888) return false;
  for (int digits = code; digits > 0; digits /= 10)
    if (digits % 10 < 1 || digits % 10 > 8) return false;
  return true;
}

// The squares of a valid code; nothing for any other number.
constexpr std::optional<MoveSquares> decode_move(int code) {
  if (!is_move_code(code)) return std::nullopt;
  return split_move_code(code);
}

}  // namespace korvald
