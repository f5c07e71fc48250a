// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
#pragma once
// The chess clocks: each side's used time lives in a string, and the time-of-day clock does the
// counting while that side is to move.

#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "rules/game.h"

namespace korvald {

void start_white_clock(Game& g);
void start_black_clock(Game& g);
void update_white_clock(Game& g);
void update_black_clock(Game& g);
void show_white_clock(Game& g);
void show_black_clock(Game& g);

// The side to move's clock refreshed. It runs at every candidate move the generator tries, and
// nearly always finds the second it last formatted still shown: that answer costs no call.
inline void update_clock(Game& g) {
  const std::string& side_clock = g.side_to_move == WHITE ? g.white_clock : g.black_clock;
  const Game::ClockReading& last = g.clock_reading;
  if (g.platform.time_of_day() == last.seconds_of_day && side_clock.size() == 8 &&
      std::memcmp(side_clock.data(), last.text, 8) == 0)
    return;
  if (g.side_to_move == WHITE)
    update_white_clock(g);
  else
    update_black_clock(g);
}

// "hh:mm:ss" for a number of seconds since midnight, and back; nothing for an invalid text.
std::string clock_text(int seconds_of_day);
std::optional<int> clock_seconds(std::string_view text);

}  // namespace korvald
