#include "engine/computer_turn.h"

namespace korvald {

// Placeholder until the computer player lands.
void choose_white_move(Game&) {}
void choose_black_move(Game&) {}
void re_search_white(Game&) {}
void re_search_black(Game&) {}

}  // namespace korvald
