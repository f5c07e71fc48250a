// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
#include "analysis/search_report.h"

#include "engine/computer_turn.h"
#include "engine/fast_search.h"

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

std::string score_text(const RootScore& s) {
  const char* prefix = s.bound == ScoreBound::at_most    ? "<="
                       : s.bound == ScoreBound::at_least ? ">="
                                                         : "";
  return prefix + std::to_string(s.score);
}

void append_list(std::string& out, const char* title, const std::vector<RootScore>& list) {
  out += title;
  out += ' ' + std::to_string(list.size()) + '\n';
  for (const RootScore& entry : list)
    out += std::to_string(entry.code) + ' ' + score_text(entry) + '\n';
}

// The two lists, by the search asked for; false when the side has no legal move.
bool append_lists(Game& g, Side side, SearchKind kind, std::string& out) {
  try {
    if (kind == SearchKind::fast) {
      // Without lists from the fast search, control falls through to the reference steps below,
      // and the scores then print without bounds.
      if (const std::optional<FastRootLists> lists = fast_root_lists(g, side)) {
        append_list(out, "root", lists->root);
        append_list(out, "narrowed", lists->narrowed);
        store_narrowed_list(g, *lists);
        return true;
      }
    }
    build_root_list(g);
  } catch (const GameEnded&) {  // no legal move
    return false;
  }
  append_list(out, "root", g);
  narrow_root_list(g, side);
  append_list(out, "narrowed", g);
  return true;
}

}  // namespace

std::string search_report(Game& g, const std::optional<std::vector<float>>& draws,
                          SearchKind kind) {
  // Set before the lists are built, and left set in the caller's game.
  g.position_set_up = 1;
  const Side side = g.side_to_move == BLACK ? BLACK : WHITE;
  std::string out;
  if (!append_lists(g, side, kind, out)) return "root 0\ngame_over\n";
  if (!draws) return out;

  std::size_t next = 0;
  const DrawRandom scripted = [&] {
    // The exception passes through choose_root_entry to the caller, who then gets no report, not
    // even the lists already written to out.
    if (next == draws->size()) throw DrawsRunOut{};
    return (*draws)[next++];
  };
  const int entry = choose_root_entry(g, side, scripted);
  // The entry is a place in the row, counted from 1; what is printed is the move code found there.
  out += "chosen " + std::to_string(g.move_list[ROOT][entry]) + '\n';
  return out;
}

}  // namespace korvald
