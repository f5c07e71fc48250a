/*
 * Writes the computer's root move list as text, with scores, before and after narrowing, and the
 * chosen move when draws are supplied. The list lives in the game state, so building, narrowing
 * and choosing must run in that order.
 */
#include "engine/search_report.h"

#include "engine/computer_turn.h"
#include "platform/platform.h"

namespace korvald {
namespace {

constexpr int ROOT = 2;

void append_list(std::string& out, const char* title, const State& s) {
  out += title;
  out += ' ' + std::to_string(s.move_count[ROOT]) + '\n';
  for (int i = 1; i <= s.move_count[ROOT]; ++i)
    out +=
        std::to_string(s.move_list[ROOT][i]) + ' ' + std::to_string(s.move_score[ROOT][i]) + '\n';
}

}  // namespace

// Level 5 gives depth 4 with the odd flag 1; level 4 gives the same depth with the flag 0.
void set_search_level(State& s, int level) {
  s.level_depth = static_cast<i16>(level / 2 + 2);
  s.level_odd = static_cast<i16>(level % 2);
}

std::string search_report(Game& g, const std::optional<std::vector<float>>& draws) {
  g.position_set_up = 1;
  const Side side = g.side_to_move == BLACK ? BLACK : WHITE;
  std::string out;
  try {
    build_root_list(g);
  } catch (const ProgramClosed&) {  // the game-over prompt found nobody to answer it
    return "root 0\ngame_over\n";
  }
  append_list(out, "root", g);
  narrow_root_list(g, side);
  append_list(out, "narrowed", g);
  if (!draws) return out;

  std::size_t next = 0;
  const DrawRandom scripted = [&] {
    // Running out of draws ends the report with an exception instead of reusing a value.
    if (next == draws->size()) throw DrawsRunOut{};
    return (*draws)[next++];
  };
  const int entry = choose_root_entry(g, side, scripted);
  out += "chosen " + std::to_string(g.move_list[ROOT][entry]) + '\n';
  return out;
}

}  // namespace korvald
