#pragma once
// Making a move on a layer: king moves, castling, en passant, promotion; on layer 1 also the
// repaint of every changed square and the promotion question for a person's pawn.

#include "game/game.h"

namespace korvald {

void make_move(Game& g);
void white_king_moved(State& s);
void black_king_moved(State& s);
void redraw_kingside_pair(Game& g);
void redraw_queenside_pair(Game& g);

}  // namespace korvald
