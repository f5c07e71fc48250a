#pragma once
// A position entered square by square, played from with the computer's side to move.

#include "rules/game.h"

namespace korvald {

// Asks for every square, the computer's side and the level, and draws the board; the side that
// moves first (the computer's). A position that cannot be played is refused with an explanation
// screen, and the game ends.
Side set_up_position(Game& g);

}  // namespace korvald
