#include "game/saved_game.h"

#include "game/number_format.h"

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

void save_game(Game& g) {
  // Beyond the record's capacity the game could not be rebuilt from the file: the old save
  // is kept instead of writing one that would resume a different game.
  if (g.move_number < 1 || g.move_number > HISTORY_CAPACITY) return;
  // The game prints nothing on saving; a failed write leaves the previous file untouched.
  g.platform.files().write_saved(SAVED_GAME_FILE, saved_game_text(g));
}

}  // namespace korvald
