// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
#pragma once
// Making a move on a layer: king moves, castling, en passant, promotion. On layer 1, the game
// position, the changed squares are repainted and a person's pawn asks what it becomes; both are
// handed in by the caller, since they belong to the screen and the person.

#include "rules/game.h"

namespace korvald {

// What a move made on layer 1 shows and asks. A missing painter paints nothing; a missing
// question promotes to a queen, as the computer always does.
struct BoardView {
  void (*paint_square)(Game& g, int file, int rank) = nullptr;
  int (*ask_promotion_piece)(Game& g) = nullptr;
};

// Makes the move held in the from/to entries of layer ply on that layer.
void make_move(Game& g, const BoardView& view = {});

}  // namespace korvald
