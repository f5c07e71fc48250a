// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
// Perft through the game's own generator: every candidate made, the own king tested, the layer
// restored and the clock read, as in the computer's search.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "backends/headless/quiet_platform.h"
#include "rules/fen.h"
#include "rules/perft.h"

namespace {

using namespace korvald;

constexpr const char* START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
// Queens off, so that depth 6 (about 0.8 billion sequences) stays within a minute or so.
constexpr const char* MIDDLEGAME = "r4rk1/pp2bppp/2n1pn2/3p4/3P4/2N1PN2/PP3PPP/R4RK1 w - - 0 14";

void perft_from(benchmark::State& state, const char* fen) {
  QuietPlatform platform;
  Game g(platform);
  if (load_fen(g, fen)) {
    state.SkipWithError("bad position");
    return;
  }
  const int depth = static_cast<int>(state.range(0));
  std::int64_t nodes = 0;
  for (auto _ : state) {
    nodes = perft(g, depth);
    benchmark::DoNotOptimize(nodes);
  }
  state.counters["nodes"] = static_cast<double>(nodes);
  state.counters["nodes_per_second"] =
      benchmark::Counter(static_cast<double>(nodes) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate);
}

void BM_PerftStart(benchmark::State& state) { perft_from(state, START); }
void BM_PerftMiddlegame(benchmark::State& state) { perft_from(state, MIDDLEGAME); }

// One pass each, repeated: the median of the repetitions is the figure to quote. Rates are per
// CPU second, which a shared machine disturbs less than wall-clock time.
BENCHMARK(BM_PerftStart)
    ->Arg(5)
    ->Arg(6)
    ->Iterations(1)
    ->Repetitions(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PerftMiddlegame)
    ->Arg(5)
    ->Arg(6)
    ->Iterations(1)
    ->Repetitions(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace
