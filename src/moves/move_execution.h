#pragma once
// Making a move on a layer: king moves, castling, en passant, promotion; on layer 1 also the
// repaint of every changed square and the promotion question for a person's pawn.

#include "game/game.h"

namespace korvald {

// Paints one square of layer 1; the game uses draw_square, which leaves it in draw_file and
// draw_rank.
using SquarePainter = void (*)(Game& g, int file, int rank);

// Makes the move held in the from/to entries of layer ply on that layer.
void make_move(Game& g);
// The same, with the layer-1 repaints sent to paint (tests watch the order).
void make_move(Game& g, SquarePainter paint);
void white_king_moved(State& s);
void black_king_moved(State& s);
// Repaint files 6 and 7 (or 3 and 4) of draw_rank: the two squares a castling fills.
void redraw_kingside_pair(Game& g);
void redraw_queenside_pair(Game& g);
// Asks "B, N, R, or Q?" on row 22 until one of the eight answers comes; the piece kind chosen.
int ask_promotion_piece(Game& g);

}  // namespace korvald
