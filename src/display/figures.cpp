#include "display/figures.h"

namespace korvald {

// Placeholder until the figures land.
void draw_pawn(Screen&, int, int, int) {}
void draw_knight(Screen&, int, int, int) {}
void draw_bishop(Screen&, int, int, int) {}
void draw_rook(Screen&, int, int, int) {}
void draw_queen(Screen&, int, int, int) {}
void draw_king(Screen&, int, int, int) {}
void draw_figure(Screen&, int, int, int, int) {}

}  // namespace korvald
