// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
#include "analysis/search_comparison.h"

#include "engine/computer_turn.h"
#include "engine/fast_search.h"
#include "rules/level.h"

namespace korvald {
namespace {

constexpr int ROOT = 2;

// When game_over is set, chosen stays empty, so test the flag before indexing it.
struct Outcome {
  bool game_over = false;
  std::vector<RootScore> root, narrowed;
  std::vector<int> chosen;  // the entry chosen by each draw list
};

// Copies the game's row as it stands at the call, which is why run calls it once before narrowing
// and once after. The row counts from 1, the vector from 0.
std::vector<RootScore> layer_two_list(const State& s) {
  std::vector<RootScore> list;
  for (int i = 1; i <= s.move_count[ROOT]; ++i)
    list.push_back({s.move_list[ROOT][i], s.move_score[ROOT][i], ScoreBound::exact});
  return list;
}

void choose_for_each(const Game& g, Side side, const std::vector<std::vector<float>>& draw_lists,
                     Outcome& outcome) {
  for (const std::vector<float>& draws : draw_lists) {
    std::size_t next = 0;
    // Past the end of the list a draw is 0, so a short list still gives a choice, and by the same
    // rule for both searches.
    const DrawRandom scripted = [&] { return next < draws.size() ? draws[next++] : 0.0f; };
    outcome.chosen.push_back(choose_root_entry(g, side, scripted));
  }
}

Outcome run(Platform& platform, const State& position, int level, SearchKind kind,
            const std::vector<std::vector<float>>& draw_lists) {
  Game g(platform);
  // Assigns only the State part, so the game keeps its own platform. The level is set afterwards,
  // as this copy would overwrite whatever State holds of it.
  static_cast<State&>(g) = position;
  g.tick_sound = 0;
  set_level(g, Level::of_digit(level));
  const Side side = g.side_to_move == BLACK ? BLACK : WHITE;
  Outcome outcome;
  try {
    std::optional<FastRootLists> lists;
    if (kind == SearchKind::fast) lists = fast_root_lists(g, side);
    if (lists) {
      outcome.root = lists->root;
      outcome.narrowed = lists->narrowed;
      // The choice works on the game, not on these vectors, so the narrowed list must be put there
      // first.
      store_narrowed_list(g, *lists);
    } else {  // the reference, or the set-ups the fast search leaves to it
      build_root_list(g);
      outcome.root = layer_two_list(g);
      narrow_root_list(g, side);
      outcome.narrowed = layer_two_list(g);
    }
  } catch (const GameEnded&) {  // no legal move
    outcome.game_over = true;
    return outcome;
  }
  choose_for_each(g, side, draw_lists, outcome);
  return outcome;
}

// A fast score of 40 marked at_most agrees with a reference score of 35 or 40, but not 41; marked
// at_least, it agrees with 40 or 41, but not 35.
bool consistent(const RootScore& fast, const RootScore& reference) {
  switch (fast.bound) {
    case ScoreBound::exact:
      return fast.score == reference.score;
    case ScoreBound::at_most:
      return reference.score <= fast.score;
    case ScoreBound::at_least:
      return reference.score >= fast.score;
  }
  return false;
}

std::optional<std::string> compare_lists(const char* title, const std::vector<RootScore>& fast,
                                         const std::vector<RootScore>& reference) {
  // Equal sizes are settled first, as the loop indexes both lists with one counter.
  if (fast.size() != reference.size())
    return std::string(title) + " has " + std::to_string(fast.size()) + " entries, not " +
           std::to_string(reference.size());
  for (std::size_t i = 0; i < fast.size(); ++i) {
    const std::string where = std::string(title) + " entry " + std::to_string(i + 1) + ": ";
    // Moves are compared place by place, so the same moves in another order count as a difference.
    if (fast[i].code != reference[i].code)
      return where + "move " + std::to_string(fast[i].code) + ", not " +
             std::to_string(reference[i].code);
    if (!consistent(fast[i], reference[i]))
      return where + "score " + std::to_string(fast[i].score) + " (bound " +
             std::to_string(static_cast<int>(fast[i].bound)) + ") against " +
             std::to_string(reference[i].score);
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> compare_searches(Platform& platform, const State& position, int level,
                                            const std::vector<std::vector<float>>& draw_lists) {
  const Outcome reference = run(platform, position, level, SearchKind::reference, draw_lists);
  const Outcome fast = run(platform, position, level, SearchKind::fast, draw_lists);
  if (fast.game_over != reference.game_over)
    return std::string("game over: ") + (fast.game_over ? "fast only" : "reference only");
  // Neither run made a choice here, and the loop over chosen below would read past the end.
  if (reference.game_over) return std::nullopt;
  if (auto difference = compare_lists("root", fast.root, reference.root)) return difference;
  if (auto difference = compare_lists("narrowed", fast.narrowed, reference.narrowed))
    return difference;
  for (std::size_t i = 0; i < draw_lists.size(); ++i)
    if (fast.chosen[i] != reference.chosen[i])
      return "draw list " + std::to_string(i + 1) + ": entry " + std::to_string(fast.chosen[i]) +
             " chosen, not " + std::to_string(reference.chosen[i]);
  return std::nullopt;
}

}  // namespace korvald
