#pragma once
// The legal moves of ply_side on layer ply, in the game's fixed scan order.

#include "game/game.h"

namespace korvald {

// Builds the move list of layer ply. Polls the keyboard once (Escape ends the game, "S" toggles
// the tick) and ends the game when layer 2 is left without a legal move.
void generate_moves(Game& g);
// Tries the candidate move on layer ply, keeps it when legal, restores the layer.
void try_candidate(Game& g);
int same_colour_product(const State& s);

}  // namespace korvald
