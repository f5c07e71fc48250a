#include "moves/move_entry.h"

namespace korvald {

// Placeholder until move entry lands.
void enter_move(Game& g) { g.move_found = 0; }

}  // namespace korvald
