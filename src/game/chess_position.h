#pragma once
// A chess position kept in the game's own state, layer 1, so that the computer player searches it
// as it stands. Programs that drive the engine play standard chess, where a rook that moves or is
// taken loses its side's castling; the game's own rule loses it only with the king. The position
// follows the rule it is told to, and hands the game's castle-lost flags to the search.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rules/state.h"

namespace korvald {

enum class CastlingRule {
  standard,  // the king's or the rook's move, or the rook's capture, loses the right
  game,      // only the king's move loses it: how the game played, and how its records replay
};

// Standard chess: a rook that leaves its home corner, or is taken there, takes that wing's
// castling with it. The castle-lost bit (CastleLostBit) a square stands for; 0 for any other.
std::uint8_t corner_castling(int file, int rank);

// A move as chess programs write it: castling is the king's two-square step.
struct ChessMove {
  int from_file = 0, from_rank = 0, to_file = 0, to_rank = 0;
  int promotion = EMPTY;  // the piece kind a pawn becomes, or EMPTY
  int code = 0;           // the game's move code: castling is the rook onto its own king
  bool castling = false;
  friend bool operator==(const ChessMove&, const ChessMove&) = default;
};

// "e2e4", "e1g1", "e7e8q".
std::string coordinate_text(const ChessMove& m);

enum class PositionStatus { playing, checkmate, stalemate };

class ChessPosition {
 public:
  explicit ChessPosition(CastlingRule rule = CastlingRule::standard);

  // The start of a game: White to move, move 1, nothing set up.
  void set_start();
  // A position in Forsyth-Edwards Notation, counted as set up by hand; the reason on refusal
  // (then nothing changes). A castling right whose king or rook is not at home is dropped.
  std::optional<std::string> load_fen(std::string_view fen);
  // The position in layer 1 of the game's state, with its side to move and move number, counted
  // as set up by hand.
  void take_layer(const State& game);

  // Every legal move in the game's generation order; a promotion gives four, queen first.
  std::vector<ChessMove> legal_moves() const;
  // The legal move written as coordinates (a promotion without its letter becomes a queen), or
  // as O-O / O-O-O.
  std::optional<ChessMove> find_move(std::string_view text) const;
  // The legal move with this game move code; a promotion becomes `promotion`.
  std::optional<ChessMove> find_code(int code, int promotion = QUEEN) const;
  // Plays a legal move.
  void play(const ChessMove& m);

  Side side_to_move() const { return state_.side_to_move == BLACK ? BLACK : WHITE; }
  int move_number() const { return state_.move_number; }
  bool in_check() const;
  PositionStatus status() const;
  // The position in Forsyth-Edwards Notation; the en passant square follows any double step.
  std::string fen() const;
  // Would the move be allowed under the standard castling rule as well?
  bool standard_castling(const ChessMove& m) const;

  // The game's state with the position in layer 1 and its castle-lost flags set.
  const State& state() const { return state_; }
  // The book and level settings travel with the game's state between searches.
  State& state() { return state_; }

 private:
  void lose_rights_for(const ChessMove& m);
  // The rights the castle-lost flags of layer 1 and the pieces at home leave.
  void rights_from_layer();
  void set_castle_lost_flags();

  CastlingRule rule_;
  State state_;
  // Standard rights, in the order white kingside, white queenside, black kingside, queenside.
  bool rights_[4] = {true, true, true, true};
  int halfmove_clock_ = 0;  // half-moves since a capture or a pawn move
};

}  // namespace korvald
