// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
#include "rules/clocks.h"

#include <cstring>

#include "rules/screen_layout.h"

namespace korvald {
namespace {

constexpr int TICK_FREQUENCY_HZ = 20000;  // deliberately ultrasonic, as the old clock tick was

// Formats into a fixed buffer: the clock is read for every candidate of the search.
void format_clock(int seconds_of_day, char out[8]) {
  const int hours = seconds_of_day / 3600, minutes = seconds_of_day / 60 % 60,
            seconds = seconds_of_day % 60;
  const int parts[3] = {hours, minutes, seconds};
  for (int i = 0; i < 3; ++i) {
    out[3 * i] = static_cast<char>('0' + parts[i] / 10);
    out[3 * i + 1] = static_cast<char>('0' + parts[i] % 10);
    if (i < 2) out[3 * i + 2] = ':';
  }
}

void set_clock_from(Game& g, const std::string& text) {
  // Only valid strings reach here (the clock itself or a checked saved game); keep the old time
  // otherwise rather than setting nonsense.
  if (auto seconds = clock_seconds(text)) g.platform.set_time_of_day(*seconds);
}

// Refresh one side's string from the time of day; print and tick only when it changed.
void update_side_clock(Game& g, std::string& side_clock, void (*show)(Game&)) {
  Game::ClockReading& now = g.clock_reading;
  const int seconds_of_day = g.platform.time_of_day();
  if (seconds_of_day != now.seconds_of_day) {
    format_clock(seconds_of_day, now.text);
    now.seconds_of_day = seconds_of_day;
  }
  if (side_clock.size() == 8 && std::memcmp(now.text, side_clock.data(), 8) == 0) return;
  side_clock.assign(now.text, 8);
  if (g.tick_sound == 1) g.platform.sound(TICK_FREQUENCY_HZ, 1);
  show(g);
  tell(g, GameNews::clock_changed);
}

}  // namespace

std::string clock_text(int seconds_of_day) {
  char text[8];
  format_clock(seconds_of_day, text);
  return std::string(text, 8);
}

std::optional<int> clock_seconds(std::string_view text) {
  if (text.size() != 8 || text[2] != ':' || text[5] != ':') return std::nullopt;
  int parts[3];
  for (int i = 0; i < 3; ++i) {
    const char tens = text[3 * i], units = text[3 * i + 1];
    if (tens < '0' || tens > '9' || units < '0' || units > '9') return std::nullopt;
    parts[i] = (tens - '0') * 10 + (units - '0');
  }
  if (parts[0] > 23 || parts[1] > 59 || parts[2] > 59) return std::nullopt;
  return parts[0] * 3600 + parts[1] * 60 + parts[2];
}

void start_white_clock(Game& g) { set_clock_from(g, g.white_clock); }
void start_black_clock(Game& g) { set_clock_from(g, g.black_clock); }

void update_white_clock(Game& g) { update_side_clock(g, g.white_clock, show_white_clock); }
void update_black_clock(Game& g) { update_side_clock(g, g.black_clock, show_black_clock); }

void show_white_clock(Game& g) { g.screen().print_at(WHITE_CLOCK_CELL, g.white_clock); }
void show_black_clock(Game& g) { g.screen().print_at(BLACK_CLOCK_CELL, g.black_clock); }

}  // namespace korvald
