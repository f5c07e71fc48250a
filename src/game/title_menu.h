// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
#pragma once
// The title, the start menu and the level question.

#include "rules/game.h"

namespace korvald {

enum class MenuChoice {
  new_game,  // from the start position; the questions are answered and the level set
  set_up,    // a position to be set up square by square
  resumed,   // the saved game, replayed and ready to go on at its side to move
};

// The title and the start menu, until a game is chosen. Escape ends the game.
MenuChoice title_and_menu(Game& g);
// Waits for the level digit and sets level_depth and level_odd.
void choose_level(Game& g);

}  // namespace korvald
