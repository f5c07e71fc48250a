#include "engine/opening_book.h"

namespace korvald {

// Placeholder until the opening book lands.
void load_opening_book(Game&) {}
void book_reply(Game& g) { g.book_active = 0; }

}  // namespace korvald
