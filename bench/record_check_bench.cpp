// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
// Time the check of a saved game's record takes on the worst record there is: a whole game in
// which all sixteen pawns promote, whole and with a wrong last move (refusing that one takes the
// check that tries every piece for every promotion some two and a half billion tries, hours).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "game/saved_game.h"

namespace {

using namespace korvald;

SavedGame sixteen_promotions() {
  const std::filesystem::path fixtures =
      std::filesystem::path(__FILE__).parent_path() / ".." / "tests" / "fixtures";
  const auto text = Files(fixtures, fixtures).read_data("sixteen_promotions.gam");
  const auto saved = text ? parse_saved_game(*text) : std::nullopt;
  if (!saved) {
    std::fprintf(stderr, "sixteen_promotions.gam not found or unreadable in %s\n",
                 fixtures.c_str());
    std::exit(1);
  }
  return *saved;
}

void RecordCheckSixteenPromotions(benchmark::State& state) {
  SavedGame saved = sixteen_promotions();
  const bool broken = state.range(0) == 1;
  if (broken) {
    saved.side_to_move = BLACK;  // White's last move is replayed too, and is no move
    saved.move_history[WHITE][saved.move_number] = 1111;
  }
  for (auto _ : state) {
    const bool legal = record_replays_legally(saved);
    if (legal == broken) state.SkipWithError("wrong verdict");
    benchmark::DoNotOptimize(legal);
  }
}
BENCHMARK(RecordCheckSixteenPromotions)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
