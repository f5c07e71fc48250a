#pragma once
// The person's side of a turn: four keys for a move, and the command keys before the first.

#include "game/game.h"

namespace korvald {

void enter_move(Game& g);

}  // namespace korvald
