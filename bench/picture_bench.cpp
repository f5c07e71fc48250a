// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
// What the window's own drawing costs for a whole picture of the board, plain and with the
// monitor's look, at the scales a desktop gives it: side by side in one run, so their ratio
// holds on a busy machine.

#include <benchmark/benchmark.h>

#include <vector>

#include "platform/picture_scaler.h"

namespace {

using namespace korvald;

// A screen with the colours and edges of a board: squares, frame, text-sized dots.
Screen board_like_screen() {
  Screen screen;
  for (int rank = 0; rank < 8; ++rank)
    for (int file = 0; file < 8; ++file)
      screen.box(8 + file * 24, 4 + rank * 24, 31 + file * 24, 27 + rank * 24,
                 (rank + file) % 2 ? 1 : 2);
  for (int x = 210; x < 318; x += 3) screen.dot(x, 40, 3);
  return screen;
}

void DrawPicture(benchmark::State& state) {
  const int scale = static_cast<int>(state.range(0));
  const bool look = state.range(1) != 0;
  const int width = 320 * scale, height = 240 * scale;
  PictureScaler scaler;
  scaler.resize(width, height);
  const Screen screen = board_like_screen();
  std::vector<std::uint32_t> picture(static_cast<std::size_t>(width) * height);
  const int every = look ? scanline_period(height, 240) : 0;
  for (auto _ : state) {
    scaler.render_rows(screen.pixel_data(), 0, height - 1,
                       reinterpret_cast<std::uint8_t*>(picture.data()), width * 4, {}, every);
    benchmark::DoNotOptimize(picture.data());
  }
  state.SetLabel(look ? "scanlines" : "plain");
}
BENCHMARK(DrawPicture)
    ->ArgsProduct({{3, 4, 5}, {0, 1}})
    ->ArgNames({"scale", "look"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
