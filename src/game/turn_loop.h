#pragma once
// Program start, the endless alternation of White's and Black's turns, the game-over prompt and
// the replay of the game record.

#include "game/game.h"

namespace korvald {

// Runs the program until the game-over prompt ends it (or the window is closed).
void program_start(Game& g);
void start_up(Game& g);
void white_turn(Game& g);
void black_turn(Game& g);
// Alternates the turns for ever, beginning with the given side.
[[noreturn]] void run_turn_loop(Game& g, Side first);
// Shows the end prompt and leaves whatever is running: RestartProgram or EndProgram.
[[noreturn]] void game_over(Game& g);
// Rebuilds the game position one full move back from the record.
void replay_record(Game& g);

}  // namespace korvald
