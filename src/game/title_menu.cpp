// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
#include "game/title_menu.h"

#include "engine/bounds_table.h"
#include "engine/opening_book.h"
#include "game/saved_game.h"
#include "game/text_screens.h"
#include "rules/level.h"

namespace korvald {
namespace {

struct TitleLine {
  TextCell cell;
  const char* text;
};

// The old machine took about this long to read its opening book from disk, which is what kept
// the title on the screen; reading it now takes no time at all.
constexpr std::int64_t TITLE_SHOWN_US = 2'000'000;
// The title, then the credits.
constexpr TitleLine TITLE_LINES[] = {
    {{3, 10}, "** CHESS KORVALD **"},
    {{5, 6}, "A chess game in four colours"},
    {{16, 3}, "Play the computer at ten levels,"},
    {{18, 3}, "let it play itself, or play a friend."},
    {{19, 3}, "Set up any position; save and resume."},
    {{22, 9}, "Made by the KORVALD team"},
    {{23, 11}, "Loading, please wait"},
};

// Waits for a key, drawing a random number after every poll: the person's timing thus varies
// the later draws of the game.
int await_key_drawing_randoms(Game& g) {
  for (;;) {
    const int key = g.platform.poll_key_waiting();
    g.last_random = g.platform.random();
    if (key != NO_KEY) return key;
  }
}

void ask_monitor(Game& g) {
  g.data_file_name = "KORVALD.MON";
  show_text_screen(g);
  tell(g, GameNews::monitor_question);
  for (;;) {
    const int key = g.platform.poll_key_waiting();
    if (key == ESCAPE_KEY) end_game(GameEnd::escape);
    if (key == '1' || key == '2') {
      g.monitor_choice = static_cast<i16>(key - '1');
      return;
    }
  }
}

}  // namespace

MenuChoice title_and_menu(Game& g) {
  for (const TitleLine& line : TITLE_LINES) g.screen().print_at(line.cell, line.text);
  tell(g, GameNews::title);
  load_opening_book(g);
  g.platform.pause_us(TITLE_SHOWN_US);
  // The computer's table is readied as the title goes, where a few milliseconds pass unseen,
  // rather than at its first searched move.
  bounds_table_of(g).take_pages(g.platform);

  g.data_file_name = "KORVALD.SC1";
  show_text_screen(g);
  tell(g, GameNews::start_menu);
  int key;
  for (;;) {
    key = await_key_drawing_randoms(g);
    if (key == ESCAPE_KEY) end_game(GameEnd::escape);
    if (key == '5') return MenuChoice::set_up;
    if (key == '6' && load_game(g)) return MenuChoice::resumed;  // else a note, and the menu waits
    if (key >= '1' && key <= '4') break;
  }
  if (key == '1' || key == '3') g.black_is_computer = 1;
  if (key == '2' || key == '3') g.white_is_computer = 1;
  if (key == '4') {
    set_level(g, Level::of_digit(key - '0'));
    return MenuChoice::new_game;
  }
  ask_monitor(g);
  g.data_file_name = "KORVALD.LEV";
  show_text_screen(g);
  choose_level(g);
  return MenuChoice::new_game;
}

void choose_level(Game& g) {
  tell(g, GameNews::level_question);
  int level;
  do {
    const int key = await_key_drawing_randoms(g);
    if (key == ESCAPE_KEY) end_game(GameEnd::escape);
    level = key - '0';
  } while (level < 0 || level > Level::HIGHEST_DIGIT);
  set_level(g, Level::of_digit(level));
}

}  // namespace korvald
