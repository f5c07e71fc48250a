// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
// Time the computer takes to score its moves (root list, narrowing, re-search) on the positions
// of positions.txt: the fast search at levels 0 to 9, the reference at 0 to 6 (beyond, a move
// takes it minutes), and the static evaluations per second.
//
// Medians per level over the positions, from a Release build:
//   korvald_bench --benchmark_filter='FastMove|ReferenceMove' --benchmark_format=json > moves.json
// then take the median real_time of the runs named <Search>Move/<level>/<position>.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "backends/headless/quiet_platform.h"
#include "engine/computer_turn.h"
#include "engine/evaluation.h"
#include "rules/fen.h"
#include "rules/level.h"
#include "rules/move_making.h"
#include "rules/position.h"

namespace korvald {
namespace {

struct BenchPosition {
  std::string name, fen;
};

// Counts the move generations: one keyboard poll each.
class CountingPlatform : public QuietPlatform {
 public:
  int poll_key() override {
    ++polls;
    return NO_KEY;
  }
  std::int64_t polls = 0;
};

std::vector<BenchPosition> read_positions() {
  const std::filesystem::path here = std::filesystem::path(__FILE__).parent_path();
  const Files files(here, here);
  const auto text = files.read_data("positions.txt");
  if (!text) {
    std::fprintf(stderr, "positions.txt not found beside %s\n", __FILE__);
    std::exit(1);
  }
  std::vector<BenchPosition> positions;
  std::size_t start = 0;
  while (start < text->size()) {
    std::size_t end = text->find('\n', start);
    if (end == std::string::npos) end = text->size();
    const std::string_view line(text->data() + start, end - start);
    start = end + 1;
    const std::size_t bar = line.find(" | ");
    if (line.empty() || line.front() == '#' || bar == std::string_view::npos) continue;
    positions.push_back({std::string(line.substr(0, bar)), std::string(line.substr(bar + 3))});
  }
  return positions;
}

void load(Game& g, const BenchPosition& position) {
  if (auto problem = load_fen(g, position.fen)) {
    std::fprintf(stderr, "%s: %s\n", position.name.c_str(), problem->c_str());
    std::exit(1);
  }
  g.position_set_up = 1;
  g.tick_sound = 0;
}

constexpr int REFERENCE_HIGHEST_LEVEL = 6;

// The computer's work for one move, short of the final draw: the scored root list, then the
// narrowing and re-search.
void computer_move(benchmark::State& state, const BenchPosition& position, int level,
                   SearchKind kind) {
  CountingPlatform platform;
  Game g(platform);
  load(g, position);
  set_level(g, Level::of_digit(level));
  const Side side = g.side_to_move == WHITE ? WHITE : BLACK;
  for (auto _ : state) {
    // A move as the first of a game: the fast search's table starts empty every time.
    g.bounds_table.reset();
    score_root_moves(g, side, kind);
    benchmark::DoNotOptimize(g.move_score[2][1]);
  }
  state.counters["generations"] =
      benchmark::Counter(static_cast<double>(platform.polls), benchmark::Counter::kAvgIterations);
  state.counters["generations_per_s"] =
      benchmark::Counter(static_cast<double>(platform.polls), benchmark::Counter::kIsRate);
}

// A game of the computer against itself from the start, every move searched with the table of
// bounds kept from the moves before, as in play: the median and longest move, in milliseconds.
constexpr int GAME_HALF_MOVES = 40;

void game_moves(benchmark::State& state, int level) {
  std::vector<double> move_ms;
  for (auto _ : state) {
    CountingPlatform platform;
    Game g(platform);
    set_start_position(g);
    g.side_to_move = WHITE;
    g.move_number = 1;
    g.position_set_up = 1;  // no fixed first move and no book: every move is searched
    g.white_is_computer = g.black_is_computer = 1;
    g.tick_sound = 0;
    set_level(g, Level::of_digit(level));
    for (int half_move = 0; half_move < GAME_HALF_MOVES; ++half_move) {
      const Side side = g.side_to_move == WHITE ? WHITE : BLACK;
      const auto start = std::chrono::steady_clock::now();
      try {
        score_root_moves(g, side, SearchKind::fast);
      } catch (const GameEnded&) {
        break;
      }
      move_ms.push_back(
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
              .count());
      play_root_entry(g, choose_root_entry(g, side, [] { return 0.5f; }));
      make_move(g);
      if (side == BLACK) ++g.move_number;
      g.side_to_move = side == WHITE ? BLACK : WHITE;
    }
  }
  std::sort(move_ms.begin(), move_ms.end());
  state.counters["median_move_ms"] = move_ms[move_ms.size() / 2];
  state.counters["longest_move_ms"] = move_ms.back();
}

// The static evaluation alone, on the depth-limit layer after a move of the side not to move.
void static_evaluation(benchmark::State& state, const BenchPosition& position) {
  CountingPlatform platform;
  Game g(platform);
  load(g, position);
  const bool white_moved = g.side_to_move == BLACK;
  g.side_to_move = white_moved ? WHITE : BLACK;  // the mover, as on the layer of its move
  g.ply = 2;
  copy_layer_down(g);
  g.level_depth = 2;
  for (auto _ : state) {
    if (white_moved)
      evaluate_after_white(g);
    else
      evaluate_after_black(g);
    benchmark::DoNotOptimize(g.eval_score);
  }
  state.SetItemsProcessed(state.iterations());
}

const bool registered = [] {
  const std::vector<BenchPosition> positions = read_positions();
  for (int level = 0; level <= 9; ++level) {
    for (const BenchPosition& position : positions) {
      benchmark::RegisterBenchmark(
          ("FastMove/" + std::to_string(level) + "/" + position.name).c_str(),
          [position, level](benchmark::State& state) {
            computer_move(state, position, level, SearchKind::fast);
          })
          ->Unit(benchmark::kMillisecond)
          ->UseRealTime();
      if (level > REFERENCE_HIGHEST_LEVEL) continue;
      benchmark::RegisterBenchmark(
          ("ReferenceMove/" + std::to_string(level) + "/" + position.name).c_str(),
          [position, level](benchmark::State& state) {
            computer_move(state, position, level, SearchKind::reference);
          })
          ->Unit(benchmark::kMillisecond)
          ->UseRealTime();
    }
  }
  for (int level = 0; level <= 9; ++level)
    benchmark::RegisterBenchmark(("GameMoves/" + std::to_string(level)).c_str(),
                                 [level](benchmark::State& state) { game_moves(state, level); })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(1);
  for (const BenchPosition& position : positions)
    benchmark::RegisterBenchmark(
        ("StaticEvaluation/" + position.name).c_str(),
        [position](benchmark::State& state) { static_evaluation(state, position); })
        ->Unit(benchmark::kMicrosecond);
  return true;
}();

}  // namespace
}  // namespace korvald
