#pragma once
// Scoring a position right after a move, and the reply search that links the two scorings into
// a minimax search down to layer level_depth. Scores are seen from White's side.

#include "game/game.h"

namespace korvald {

void evaluate_after_white(Game& g);
void evaluate_after_black(Game& g);
void search_replies(Game& g);

}  // namespace korvald
