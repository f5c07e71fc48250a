#pragma once
// The title, the start menu and the level question.

#include "game/game.h"

namespace korvald {

// Returns when a new game from the start position has been chosen and the level set; a set-up
// or a resumed game leaves through EnterTurnLoop, Escape through the game-over prompt.
void title_and_menu(Game& g);
// Waits for the level digit and sets level_depth and level_odd.
void choose_level(Game& g);

}  // namespace korvald
