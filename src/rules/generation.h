// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
#pragma once
// The legal moves of ply_side on layer ply, in the game's fixed scan order.

#include "rules/game.h"

namespace korvald {

// Leaves eval_score for the move just made on layer ply: the computer player's evaluation,
// handed in so that the rules know nothing of it.
using MoveScorer = void (*)(Game& g);

// The poll every generation makes: Escape ends the game, "S" switches the clock tick, any other
// key is dropped. True when a key was taken.
bool look_at_keyboard(Game& g);

// Builds the move list of layer ply, scoring each move with `score` unless list_only or
// any_move_probe is 1 (then it may be left out). Polls the keyboard once, and ends the game when
// layer 2 is left without a legal move.
void generate_moves(Game& g, MoveScorer score = nullptr);
// Lists the legal moves of the side to move on layer 2, unscored; false when the game ends there
// (no legal move, or Escape in the poll).
bool list_legal_moves(Game& g);
// Tries the candidate move on layer ply, keeps it when legal, restores the layer.
void try_candidate(Game& g, MoveScorer score = nullptr);

}  // namespace korvald
