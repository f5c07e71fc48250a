#pragma once
// The saved game KORVALD.GAM: the settings, the move number, the side to move, the record and
// the two clocks. The position itself is rebuilt by replaying the record.

#include <string>

#include "game/game.h"

namespace korvald {

constexpr const char* SAVED_GAME_FILE = "KORVALD.GAM";

// The file's text for the current game, lines ended by CR LF.
std::string saved_game_text(const State& s);
// Writes KORVALD.GAM, replacing the previous one only once the new one is complete.
void save_game(Game& g);

}  // namespace korvald
