#pragma once
// The computer's choice of move for either side.

#include "game/game.h"

namespace korvald {

void choose_white_move(Game& g);
void choose_black_move(Game& g);
void re_search_white(Game& g);
void re_search_black(Game& g);

}  // namespace korvald
