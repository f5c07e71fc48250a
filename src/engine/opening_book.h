#pragma once
// Black's replies from the opening book while White's moves follow it.

#include "game/game.h"

namespace korvald {

void load_opening_book(Game& g);
void book_reply(Game& g);

}  // namespace korvald
