// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
#pragma once
// The saved game KORVALD.GAM: the settings, the move number, the side to move, the record and
// the two clocks. The position itself is rebuilt by replaying the record.

#include <optional>
#include <string>
#include <vector>

#include "rules/game.h"

namespace korvald {

constexpr const char* SAVED_GAME_FILE = "KORVALD.GAM";

// The file's text for the current game, lines ended by CR LF.
std::string saved_game_text(const State& s);
// Writes KORVALD.GAM, replacing the previous one only once the new one is complete. When it
// cannot, the previous file stays and a short note below the board says so.
void save_game(Game& g);
// Takes the note of a failed save off the screen, if one is there.
void erase_save_note(Game& g);

}  // namespace korvald

namespace korvald {

// What KORVALD.GAM holds, once read and checked: the settings, and the game to rebuild.
struct SavedGame : GameSettings {
  i16 move_number = 0, side_to_move = 0;
  Table<Table<i16, HISTORY_CAPACITY>, 2> move_history;
  std::string white_clock, black_clock;
};

// Reads the file's items and checks each against its range; nothing when anything is amiss.
std::optional<SavedGame> parse_saved_game(const std::string& text);
// The moves resuming replays, in order: full moves 1 to N - 1, and White's move N when Black is
// to move.
std::vector<int> replayed_moves(const SavedGame& saved);
// Takes the file's items into the state; the position is rebuilt apart, from the record.
void take_saved_items(State& s, const SavedGame& saved);
// True when every recorded move that resuming replays is legal in its turn.
bool record_replays_legally(const SavedGame& saved);
// Resumes the saved game: the record replayed and the game ready for the turn loop at
// side_to_move (true); or false, with a note on the menu, when there is no usable saved game.
bool load_game(Game& g);

}  // namespace korvald
