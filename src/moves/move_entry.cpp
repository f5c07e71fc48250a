#include "moves/move_entry.h"

#include "platform/number_format.h"
#include "rules/attacks.h"
#include "rules/clocks.h"
#include "rules/generation.h"
#include "rules/level.h"
#include "rules/position.h"
#include "rules/screen_layout.h"

namespace korvald {
namespace {

constexpr int FALLING_SWEEP_HZ[] = {1100, 900, 700, 500, 300, 100};
constexpr int RISING_SWEEP_HZ[] = {1100, 1300, 1500, 1700, 1900, 2100};

bool is_tick_key(int key) { return key == 'S' || key == 's'; }

// "A" to "H" and "a" to "h" give 1 to 8; anything else falls outside.
int letter_value(int key) {
  int v = key - ('a' - 1);
  if (v < 1) v += 'a' - 'A';
  return v;
}

int digit_value(int key) { return key - '0'; }

char file_letter(int file) { return static_cast<char>('A' + file - 1); }

void sweep(Game& g, const int (&frequencies_hz)[6]) {
  for (int frequency_hz : frequencies_hz) g.platform.sound(frequency_hz, 1);
}

// Each press moves the shown level by one within 0 to 9; at either end it changes nothing.
void change_level(Game& g, int key) {
  const int digit = level_of(g).digit() + (key == '-' ? -1 : 1);
  if (digit < 0 || digit > Level::HIGHEST_DIGIT) return;
  set_level(g, Level::of_digit(digit));
  g.screen().print_at(LEVEL_DIGIT_CELL, number_text(digit));
  sweep(g, key == '-' ? FALLING_SWEEP_HZ : RISING_SWEEP_HZ);
}

// Lists the legal moves on layer 2 and shows whether the side to move is in check.
void prepare_entry(Game& g) {
  g.list_only = 1;
  g.ply = ROOT_LAYER;
  generate_moves(g);  // ends the game when there is no legal move
  g.list_only = 0;
  g.ply = 1;
  count_king_attackers(g, g.side_to_move);
  g.screen().print_at(CHECK_CELL, g.attacker_count != 0 ? "CHECK" : "     ");
}

// A game begun from a set-up cannot be rebuilt from the record, so it is neither taken back
// nor saved there.
bool record_rebuilds_game(const Game& g) { return g.position_set_up != 1; }

enum class FirstKey { FILE_LETTER, TAKEN_BACK };

// State 1: the from-file, with the command keys of the game.
FirstKey await_from_file(Game& g, const EntryCommands& commands) {
  tell(g, GameNews::move_first_key);
  for (;;) {
    const int key = g.platform.poll_key_waiting();
    g.last_random = g.platform.random();
    if (key != NO_KEY) commands.key_pressed(g);  // a note of the last command goes
    if (key == ESCAPE_KEY) end_game(GameEnd::escape);
    update_clock(g);
    if ((key == '+' || key == '-') && (g.white_is_computer == 1 || g.black_is_computer == 1))
      change_level(g, key);
    if (is_tick_key(key)) g.tick_sound = static_cast<i16>(1 - g.tick_sound);
    if (key == 'X' || key == 'x') {
      if (g.move_number > 1 && g.move_number < 301 && record_rebuilds_game(g)) {
        commands.take_back(g);
        tell(g, GameNews::taken_back);
        return FirstKey::TAKEN_BACK;
      }
      tell(g, GameNews::take_back_not_offered);
    }
    if (key == 'M' || key == 'm') {
      if (record_rebuilds_game(g))
        commands.save(g);
      else
        tell(g, GameNews::save_not_offered);
    }
    if (key == NO_KEY) continue;
    const int v = letter_value(key);
    if (v < 1 || v > 8) {
      tell(g, GameNews::move_first_key);  // a command may have changed what the keys do
      continue;
    }
    g.from_file[1] = static_cast<i16>(v);
    g.screen().print_at(TYPED_FROM_FILE_CELL, std::string(1, file_letter(v)));
    tell(g, GameNews::move_from_rank);
    return FirstKey::FILE_LETTER;
  }
}

// States 2 to 4: a rank digit or a file letter, with only the tick key besides.
int await_value(Game& g, bool wants_letter) {
  for (;;) {
    const int key = g.platform.poll_key_waiting();
    update_clock(g);
    if (is_tick_key(key)) g.tick_sound = static_cast<i16>(1 - g.tick_sound);
    if (key == NO_KEY) continue;
    const int v = wants_letter ? letter_value(key) : digit_value(key);
    if (v >= 1 && v <= 8) return v;
  }
}

}  // namespace

void enter_move(Game& g, const EntryCommands& commands) {
  do prepare_entry(g);
  while (await_from_file(g, commands) == FirstKey::TAKEN_BACK);

  g.from_rank[1] = static_cast<i16>(await_value(g, false));
  g.screen().print_at(TYPED_FROM_RANK_CELL,
                      std::string(1, static_cast<char>('0' + g.from_rank[1])) + "-");
  tell(g, GameNews::move_to_file);
  g.to_file[1] = static_cast<i16>(await_value(g, true));
  g.screen().print_at(TYPED_TO_FILE_CELL, std::string(1, file_letter(g.to_file[1])));
  tell(g, GameNews::move_to_rank);
  g.to_rank[1] = static_cast<i16>(await_value(g, false));
  g.screen().print_at(TYPED_TO_RANK_CELL, std::string(1, static_cast<char>('0' + g.to_rank[1])));

  g.move_code = static_cast<i16>(
      encode_move_code(g.from_file[1], g.from_rank[1], g.to_file[1], g.to_rank[1]));
  g.move_found = 0;
  for (int n = 1; n <= g.move_count[2]; ++n)
    if (g.move_list[ROOT_LAYER][n] == g.move_code) g.move_found = 1;
}

}  // namespace korvald
