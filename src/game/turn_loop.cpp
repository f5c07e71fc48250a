#include "game/turn_loop.h"

#include <limits>

#include "engine/computer_turn.h"
#include "game/position_setup.h"
#include "game/title_menu.h"
#include "platform/number_format.h"
#include "rules/attacks.h"
#include "rules/clocks.h"
#include "rules/position.h"
#include "rules/screen_layout.h"

namespace korvald {
namespace {

// The old game's hidden label, printed when White "plays" b1 to g8; never a legal move.
constexpr int HIDDEN_LABEL_FROM_FILE = 2, HIDDEN_LABEL_FROM_RANK = 1;
constexpr int HIDDEN_LABEL_TO_FILE = 7, HIDDEN_LABEL_TO_RANK = 8;
constexpr const char* HIDDEN_LABEL = "Wendelmoorix";

constexpr int LAST_MOVE_NUMBER = std::numeric_limits<i16>::max();

bool is_hidden_label_move(const State& s) {
  return s.from_file[1] == HIDDEN_LABEL_FROM_FILE && s.from_rank[1] == HIDDEN_LABEL_FROM_RANK &&
         s.to_file[1] == HIDDEN_LABEL_TO_FILE && s.to_rank[1] == HIDDEN_LABEL_TO_RANK;
}

void person_move(Game& g, bool white) {
  do {
    enter_move(g, TURN_COMMANDS);
    if (white && is_hidden_label_move(g)) {
      g.screen().print(HIDDEN_LABEL);
      g.screen().line_end();
    }
    if (g.move_found == 0) tell(g, GameNews::move_refused);
  } while (g.move_found == 0);
}

void record_and_play(Game& g, Side mover) {
  if (g.move_number >= 1 && g.move_number <= HISTORY_CAPACITY)
    g.move_history[mover][g.move_number] = static_cast<i16>(
        encode_move_code(g.from_file[1], g.from_rank[1], g.to_file[1], g.to_rank[1]));
  make_move(g, ON_SCREEN);
  tell(g, GameNews::move_played);
}

// The game chosen at the menu, played until it ends.
[[noreturn]] void play_chosen_game(Game& g) {
  Side first = WHITE;
  switch (title_and_menu(g)) {
    case MenuChoice::new_game:
      tell(g, GameNews::board_drawing);
      new_game_board(g);
      tell(g, GameNews::board_set);
      break;
    case MenuChoice::set_up:
      first = set_up_position(g);
      break;
    case MenuChoice::resumed:  // the record is replayed; play goes on at the saved side
      first = g.side_to_move == BLACK ? BLACK : WHITE;
      break;
  }
  run_turn_loop(g, first);
}

// From the title, or from a position given at start, to the end of one game; true when the
// person asks for another.
bool play_until_game_over(Game& g, const State* given_position) {
  try {
    if (given_position) run_turn_loop(g, set_up_given_position(g, *given_position));
    play_chosen_game(g);
  } catch (const GameEnded& ended) {
    // Whatever was running is abandoned; nothing on the screen changes before the prompt.
    tell(g, {GameNews::game_ended, 0, 0, ended.reason});
  }
  return game_over(g);
}

}  // namespace

bool trial_leaves_king_attacked(Game& g, Side mover) {
  g.ply = ROOT_LAYER;
  g.from_file[2] = g.from_file[1];
  g.from_rank[2] = g.from_rank[1];
  g.to_file[2] = g.to_file[1];
  g.to_rank[2] = g.to_rank[1];
  copy_layer_down(g);
  make_move(g);
  count_king_attackers(g, mover);
  g.ply = 1;
  return g.attacker_count != 0;
}

void start_up(Game& g) {
  // A fresh graphics screen (there is no function-key line to hide), then every start value.
  g.screen().clear();
  g.reset_state();
  tell(g, GameNews::game_started);
}

void program_start(Game& g, const State* given_position) {
  start_up(g);
  bool another = play_until_game_over(g, given_position);
  while (another) {
    start_up(g);
    another = play_until_game_over(g, nullptr);
  }
  g.platform.text_mode();
}

void white_turn(Game& g) {
  // A key waiting at the start of the turn is taken; only Escape means anything here.
  if (g.platform.poll_key() == ESCAPE_KEY) end_game(GameEnd::escape);
  // The move number cannot go past its 16 bits: a game that long (the computer against itself
  // has no draw rule) ends here, as one with no move left does.
  if (g.move_number >= LAST_MOVE_NUMBER) end_game(GameEnd::move_number_limit);
  start_white_clock(g);
  g.side_to_move = WHITE;
  ++g.move_number;
  g.screen().print_at(MOVE_NUMBER_LABEL_CELL, "Move #");
  g.screen().print_at(MOVE_NUMBER_CELL, number_text(g.move_number));
  g.screen().print_at(TURN_LABEL_CELL, "WHITE'S MOVE");
  tell(g, g.white_is_computer == 1 ? GameNews::computer_to_move : GameNews::move_first_key);
  do {
    if (g.white_is_computer == 1) {
      tell(g, GameNews::computer_to_move);
      choose_white_move(g);
    } else {
      person_move(g, true);
    }
  } while (trial_leaves_king_attacked(g, WHITE));
  record_and_play(g, WHITE);
  show_white_clock(g);
}

void black_turn(Game& g) {
  start_black_clock(g);
  g.side_to_move = BLACK;
  g.screen().print_at(TURN_LABEL_CELL, "BLACK'S MOVE");
  tell(g, g.black_is_computer == 1 ? GameNews::computer_to_move : GameNews::move_first_key);
  do {
    if (g.black_is_computer == 1) {
      tell(g, GameNews::computer_to_move);
      choose_black_move(g);
    } else {
      person_move(g, false);
    }
  } while (trial_leaves_king_attacked(g, BLACK));
  record_and_play(g, BLACK);
  show_black_clock(g);
}

void run_turn_loop(Game& g, Side first) {
  if (first == BLACK) black_turn(g);
  for (;;) {
    white_turn(g);
    black_turn(g);
  }
}

bool game_over(Game& g) {
  g.screen().print_at(GAME_OVER_PROMPT_CELL, ">GAME OVER<   Like another? (Y or N)");
  tell(g, GameNews::game_over_prompt);
  int key;
  do key = g.platform.poll_key_waiting();
  while (key == NO_KEY);
  return key == 'Y' || key == 'y' || key == '1';
}

}  // namespace korvald
