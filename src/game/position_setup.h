#pragma once
// A position entered square by square, played from with the computer's side to move.

#include "game/game.h"

namespace korvald {

// Never returns: starts play through EnterTurnLoop, or refuses through the game-over prompt.
[[noreturn]] void set_up_position(Game& g);

}  // namespace korvald
