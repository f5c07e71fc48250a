#pragma once
// The game screen: the board, its frame and labels, and the repaint of single squares.

#include "rules/game.h"

namespace korvald {

// The board is drawn with White at the bottom when the computer plays Black.
bool white_at_bottom(const Game& g);
// Clears the screen, shows the level, sets the start position on layer 1 and paints the board.
void new_game_board(Game& g);
// Paints frame, squares and labels from layer 1.
void draw_board(Game& g);
// Sounds the random-pitch tone, paints the square and the piece on it in layer 1.
void draw_square(Game& g, int file, int rank);

}  // namespace korvald
