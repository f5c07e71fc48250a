// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
#pragma once
// The menu and help screens, each a text file of 23 items shown on rows 1 to 23.

#include <array>
#include <string>
#include <string_view>

#include "platform/data_reader.h"
#include "rules/game.h"

namespace korvald {

constexpr int TEXT_SCREEN_ROWS = 23;

using TextScreen = std::array<std::string, TEXT_SCREEN_ROWS>;

// The first 23 items of a text screen file, one per row. Throws DataFileError "File not found"
// or "Input past end".
TextScreen read_text_screen(const Files& files, std::string_view name);

// The marker item: read, but its row stays empty.
bool is_row_marker(std::string_view item);

// Clears the screen and shows the file named by data_file_name. The whole file is read before
// anything is drawn, so a faulty file leaves the screen as it was. Does not wait for a key.
void show_text_screen(Game& g);

}  // namespace korvald
