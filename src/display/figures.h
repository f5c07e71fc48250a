// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
#pragma once
// The six piece figures, drawn relative to a square's anchor (its left and bottom edge).

#include "platform/screen.h"

namespace korvald {

void draw_pawn(Screen& screen, int x, int y, int colour);
void draw_knight(Screen& screen, int x, int y, int colour);
void draw_bishop(Screen& screen, int x, int y, int colour);
void draw_rook(Screen& screen, int x, int y, int colour);
void draw_queen(Screen& screen, int x, int y, int colour);
void draw_king(Screen& screen, int x, int y, int colour);
// The figure of a piece kind 1 to 6; nothing for any other kind.
void draw_figure(Screen& screen, int kind, int x, int y, int colour);

}  // namespace korvald
