#pragma once
// Games in Portable Game Notation: the saved game written out for other chess programs, and a
// PGN file read back move by move with the game's own rules.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/algebraic_notation.h"
#include "game/chess_position.h"
#include "game/saved_game.h"

namespace korvald {

// The saved game as one PGN game: the seven-tag roster, the time each side's clock shows in a
// comment, the moves, "*" (a saved game is always in progress). A castling that only the game's
// own rule allows carries a comment saying so. The reason when the record does not replay.
struct PgnText {
  std::optional<std::string> text;
  std::string problem;
};
PgnText saved_game_pgn(const SavedGame& saved);

// Every game of a PGN text replayed from its start (or its SetUp/FEN position) with the game's
// rules. One line per game, "game N: M moves, RESULT", and notes; the problem when a move or a
// tag cannot be read or played.
struct PgnCheck {
  std::vector<std::string> lines;
  std::optional<std::string> problem;
};
PgnCheck check_pgn(std::string_view text);

}  // namespace korvald
