#include "game/algebraic_notation.h"

#include <cstdlib>

#include "rules/move_code.h"

namespace korvald {
namespace {

char piece_letter(int kind) { return " PNBRQK"[kind]; }

int kind_at(const ChessPosition& position, int file, int rank) {
  return std::abs(position.state().board[1][rank][file]);
}

}  // namespace

std::string san_without_check(const ChessPosition& position, const ChessMove& m) {
  if (m.castling) return m.to_file == 7 ? "O-O" : "O-O-O";
  const int kind = kind_at(position, m.from_file, m.from_rank);
  // En passant takes on an empty square, so a pawn's change of file counts as well.
  const bool capture = kind_at(position, m.to_file, m.to_rank) != EMPTY ||
                       (kind == PAWN && m.from_file != m.to_file);
  std::string text;
  if (kind == PAWN) {
    if (capture) text += static_cast<char>('a' + m.from_file - 1);
  } else {
    text += piece_letter(kind);
    bool twin = false, same_file = false, same_rank = false;
    for (const ChessMove& other : position.legal_moves()) {
      if (other.castling || other == m || other.to_file != m.to_file ||
          other.to_rank != m.to_rank || kind_at(position, other.from_file, other.from_rank) != kind)
        continue;
      twin = true;
      same_file = same_file || other.from_file == m.from_file;
      same_rank = same_rank || other.from_rank == m.from_rank;
    }
    // The file is tried first, then the rank, then both: knights on b1 and f3 give Nbd2, rooks on
    // a1 and a5 give R1a3.
    if (twin && !same_file)
      text += static_cast<char>('a' + m.from_file - 1);
    else if (twin && !same_rank)
      text += static_cast<char>('0' + m.from_rank);
    else if (twin)
      text += square_name(m.from_file, m.from_rank);
  }
  if (capture) text += 'x';
  text += square_name(m.to_file, m.to_rank);
  if (m.promotion != EMPTY) text += std::string("=") + piece_letter(m.promotion);
  return text;
}

std::string san(const ChessPosition& position, const ChessMove& move) {
  std::string text = san_without_check(position, move);
  ChessPosition after = position;
  after.play(move);
  // Mate is asked first, since a mated king is in check too.
  if (after.status() == PositionStatus::checkmate)
    text += '#';
  else if (after.in_check())
    text += '+';
  return text;
}

}  // namespace korvald
