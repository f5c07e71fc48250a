// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
#pragma once
// The chess clocks: each side's used time lives in a string, and the time-of-day clock does the
// counting while that side is to move.

#include "rules/game.h"

namespace korvald {

void start_white_clock(Game& g);
void start_black_clock(Game& g);
void update_clock(Game& g);
void update_white_clock(Game& g);
void update_black_clock(Game& g);
void show_white_clock(Game& g);
void show_black_clock(Game& g);

// "hh:mm:ss" for a number of seconds since midnight, and back; nothing for an invalid text.
std::string clock_text(int seconds_of_day);
std::optional<int> clock_seconds(std::string_view text);

}  // namespace korvald
