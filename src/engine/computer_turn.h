// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
#pragma once
// The computer's choice of move for either side: the fixed first move, the opening book, and
// otherwise the scored root list, narrowed to the best three and chosen with a random tie-break.

#include "engine/random_draws.h"
#include "rules/game.h"

namespace korvald {

// Which search scores the moves: the pruned one in play, the straightforward one as its
// reference. Both choose the same move for the same draws.
enum class SearchKind { fast, reference };

// Leaves a move of the side in the layer-1 from/to entries; draws from the platform's stream.
void choose_white_move(Game& g);
void choose_black_move(Game& g);
void choose_white_move(Game& g, const DrawRandom& draw, SearchKind kind = SearchKind::fast);
void choose_black_move(Game& g, const DrawRandom& draw, SearchKind kind = SearchKind::fast);

// The list the choice is made from on layer 2: build_root_list then narrow_root_list, or the
// fast search's equivalent (exact where the narrowing and the choice look, bounds elsewhere).
void score_root_moves(Game& g, Side side, SearchKind kind);

// Re-scores every entry of the layer-2 list one half-move deeper.
void re_search_white(Game& g);
void re_search_black(Game& g);

// The steps of a searched move, in order.
// Every legal move of side_to_move with its score, on layer 2 (ends the game when there is none).
void build_root_list(Game& g);
// Sorts the best three to the front, cuts the list to them and re-searches them when the two
// best lie within 300; does nothing for a single move, or for more than five at an even level.
void narrow_root_list(Game& g, Side side);
// The entry played: the best score, a later equal one replacing it on a draw of 0.75 or more.
// Draws once for every entry of the layer-2 list.
int choose_root_entry(const State& s, Side side, const DrawRandom& draw);
// The entry's move into the layer-1 from/to entries; ply becomes 1.
void play_root_entry(Game& g, int entry);

}  // namespace korvald
