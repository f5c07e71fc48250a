// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
#pragma once
// Program start, the endless alternation of White's and Black's turns and the game-over prompt.

#include "game/game_record.h"
#include "game/saved_game.h"
#include "moves/move_entry.h"

namespace korvald {

// Runs the program until the game-over prompt ends it (or the window is closed). A given position
// (layer 1, as a FEN reads it) skips the title and the squares of the set-up for the first game.
void program_start(Game& g, const State* given_position = nullptr);
void start_up(Game& g);
void white_turn(Game& g);
void black_turn(Game& g);
// Makes the move chosen on layer 1 on layer 2 and tells whether it leaves the mover's own king
// attacked; such a move is not played, and the turn chooses again.
bool trial_leaves_king_attacked(Game& g, Side mover);
// Alternates the turns for ever, beginning with the given side; a game leaves it by GameEnded.
[[noreturn]] void run_turn_loop(Game& g, Side first);
// Shows the end prompt and waits for the answer: true for another game ("Y", "y" or "1").
bool game_over(Game& g);

// What move entry's command keys do in a game.
inline constexpr EntryCommands TURN_COMMANDS{replay_record, save_game, erase_save_note};

}  // namespace korvald
