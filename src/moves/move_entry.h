// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
#pragma once
// The person's side of a turn: four keys for a move, and the command keys before the first.

#include "rules/game.h"

namespace korvald {

// The commands of the game that move entry offers but the game flow carries out.
struct EntryCommands {
  void (*take_back)(Game& g);    // "X": the position one full move back, from the record
  void (*save)(Game& g);         // "M"
  void (*key_pressed)(Game& g);  // any key before a move's first: a command's note goes away
};

// Reads a move for side_to_move into the layer-1 from/to entries; move_found tells whether it is
// in the legal list of layer 2. Escape, or no legal move, ends the game.
void enter_move(Game& g, const EntryCommands& commands);

}  // namespace korvald
