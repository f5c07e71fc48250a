#include "game/saved_game.h"

#include <algorithm>
#include <array>
#include <vector>

#include "game/game_record.h"
#include "game/record_check.h"
#include "platform/data_reader.h"
#include "platform/files.h"
#include "platform/number_format.h"
#include "rules/clocks.h"
#include "rules/level.h"
#include "rules/move_code.h"
#include "rules/screen_layout.h"

namespace korvald {
namespace {

constexpr int PRINT_ZONE_WIDTH = 14;
constexpr const char* LINE_END = "\r\n";

// A number followed by another on the same line fills its whole print zone.
std::string zoned(int n) {
  std::string text = number_text(n);
  text.resize(PRINT_ZONE_WIDTH, ' ');
  return text;
}

}  // namespace

std::string saved_game_text(const State& s) {
  const int n = s.move_number;
  std::string text = zoned(s.move_number) + zoned(s.level_depth) + zoned(s.level_odd) +
                     zoned(s.white_is_computer) + zoned(s.monitor_choice) +
                     zoned(s.black_is_computer) + number_text(s.side_to_move) + LINE_END;
  for (int i = 1; i <= n; ++i) {
    if (i < n || s.side_to_move == BLACK)
      text += zoned(s.move_history[WHITE][i]) + number_text(s.move_history[BLACK][i]);
    else
      text += number_text(s.move_history[WHITE][i]);
    text += LINE_END;
  }
  text += "\"" + s.white_clock + "\",\"" + s.black_clock + "\"" + LINE_END;
  return text;
}

namespace {

// A note runs to the end of its row at most.
void show_save_note(Game& g, std::string note) {
  note.resize(std::min<std::size_t>(note.size(), Screen::COLUMNS + 1 - SAVE_NOTE_CELL.column));
  g.screen().print_at(SAVE_NOTE_CELL, note);
}

}  // namespace

void save_game(Game& g) {
  // Beyond the record's capacity the game could not be rebuilt from the file: the old save
  // is kept instead of writing one that would resume a different game.
  if (g.move_number < 1 || g.move_number > HISTORY_CAPACITY) {
    show_save_note(g, "Game not saved: past move 300");
    tell(g, GameNews::save_failed);
    return;
  }
  // A save that works prints nothing; one that fails leaves the previous file untouched and
  // says so, or the player would trust a save that is not there.
  std::string failure;
  if (g.platform.files().write_saved(SAVED_GAME_FILE, saved_game_text(g), &failure)) {
    tell(g, GameNews::game_saved);
  } else {
    show_save_note(g, "Game not saved: " + failure);
    report_to_player("game not saved in " + g.platform.place_of_saved(SAVED_GAME_FILE) + ": " +
                     failure);
    tell(g, {.news = GameNews::save_failed, .detail = failure});
  }
}

void erase_save_note(Game& g) {
  Screen& screen = g.screen();
  for (int column = 1; column <= Screen::COLUMNS; ++column) {
    if (screen.text_at(SAVE_NOTE_CELL.row, column) != ' ') {
      screen.print_at(SAVE_NOTE_CELL.row, 1, std::string(Screen::COLUMNS, ' '));
      return;
    }
  }
}

namespace {

bool within(int value, int low, int high) { return value >= low && value <= high; }

void show_menu_note(Game& g, std::string text) {
  text.resize(38, ' ');
  g.screen().print_at(MENU_NOTE_CELL, text);
}

}  // namespace

std::optional<SavedGame> parse_saved_game(const std::string& text) {
  DataReader reader(text);
  SavedGame saved;
  const std::array<i16*, 7> settings = {
      &saved.move_number,    &saved.level_depth,       &saved.level_odd,   &saved.white_is_computer,
      &saved.monitor_choice, &saved.black_is_computer, &saved.side_to_move};
  for (i16* setting : settings) {
    const auto number = reader.next_number();
    if (!number) return std::nullopt;
    *setting = static_cast<i16>(*number);
  }
  if (!within(saved.move_number, 1, HISTORY_CAPACITY) ||
      !Level{saved.level_depth, saved.level_odd}.is_game_level() ||
      !within(saved.white_is_computer, 0, 1) || !within(saved.monitor_choice, 0, 1) ||
      !within(saved.black_is_computer, 0, 1) || !within(saved.side_to_move, WHITE, BLACK))
    return std::nullopt;

  const int n = saved.move_number;
  for (int i = 1; i <= n; ++i) {
    const int sides = (i < n || saved.side_to_move == BLACK) ? 2 : 1;
    for (int side = WHITE; side <= sides; ++side) {
      const auto code = reader.next_number();
      if (!code) return std::nullopt;
      // An entry not yet played may hold 0 or a move that was taken back.
      const bool replayed = i < n || (i == n && side == WHITE && saved.side_to_move == BLACK);
      if (!is_move_code(*code) && (replayed || *code != 0)) return std::nullopt;
      saved.move_history[side][i] = static_cast<i16>(*code);
    }
  }
  const auto white_clock = reader.next_string();
  const auto black_clock = reader.next_string();
  if (!white_clock || !black_clock || !clock_seconds(*white_clock) || !clock_seconds(*black_clock))
    return std::nullopt;
  saved.white_clock = *white_clock;
  saved.black_clock = *black_clock;
  return saved;
}

std::vector<int> replayed_moves(const SavedGame& saved) {
  std::vector<int> moves;
  for (int m = 1; m < saved.move_number; ++m)
    for (int side = WHITE; side <= BLACK; ++side) moves.push_back(saved.move_history[side][m]);
  if (saved.side_to_move == BLACK) moves.push_back(saved.move_history[WHITE][saved.move_number]);
  return moves;
}

void take_saved_items(State& s, const SavedGame& saved) {
  static_cast<GameSettings&>(s) = saved;
  s.move_number = saved.move_number;
  s.side_to_move = saved.side_to_move;
  s.move_history = saved.move_history;
  s.white_clock = saved.white_clock;
  s.black_clock = saved.black_clock;
}

bool record_replays_legally(const SavedGame& saved) {
  return record_moves_legal(replayed_moves(saved));
}

bool load_game(Game& g) {
  const WholeFile file = g.platform.files().load_saved(SAVED_GAME_FILE);
  if (file.failure == ReadFailure::missing) {
    show_menu_note(g, "There is no saved game yet.");
    tell(g, GameNews::no_saved_game);
    return false;
  }
  // Something stands under the name that is not a saved game to read (a folder, a pipe that would
  // block the game, a device, a link to nothing, a file without the right to read it): the
  // player is told what, never that there is nothing.
  if (file.failure == ReadFailure::not_a_file || file.failure == ReadFailure::dangling_link ||
      file.failure == ReadFailure::unreadable) {
    const bool kind = file.failure != ReadFailure::unreadable;
    show_menu_note(g, std::string(SAVED_GAME_FILE) + (kind ? " is " : ": ") + file.reason);
    const std::string detail = (kind ? "it is " : "") + file.reason;
    report_to_player("the saved game " + g.platform.place_of_saved(SAVED_GAME_FILE) +
                     " cannot be read: " + detail);
    tell(g, {.news = GameNews::saved_game_unreadable, .detail = detail});
    return false;
  }
  const auto saved = file.text ? parse_saved_game(*file.text) : std::nullopt;
  if (!saved || !record_replays_legally(*saved)) {
    show_menu_note(g, "The saved game cannot be used.");
    tell(g, GameNews::saved_game_unusable);
    return false;
  }
  const int n = saved->move_number;
  take_saved_items(g, *saved);

  g.move_number = static_cast<i16>(n + 1);
  g.book_active = 0;
  replay_record(g);
  // White's turn counts the move number up as it begins.
  if (g.side_to_move != BLACK) g.move_number = static_cast<i16>(n - 1);
  tell(g, GameNews::game_resumed);
  return true;
}

}  // namespace korvald
