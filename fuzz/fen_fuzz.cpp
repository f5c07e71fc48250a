// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
// A position in FEN as the tool takes it: refused with a reason, or set up; then its legal moves
// by the game's generator against the compact board, and both searches at level 0.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/search_comparison.h"
#include "backends/headless/quiet_platform.h"
#include "fuzz_support.h"
#include "rules/compact_board.h"
#include "rules/fen.h"
#include "rules/generation.h"
#include "rules/position.h"

using namespace korvald;

namespace {

std::vector<int> game_list(const State& position) {
  QuietPlatform platform;
  Game g(platform);
  static_cast<State&>(g) = position;
  if (!list_legal_moves(g)) return {};
  return {&g.move_list[2][1], &g.move_list[2][1] + g.move_count[2]};
}

std::vector<int> board_list(const State& position) {
  CompactBoard board;
  if (!board_from_layer(position, 1, board))
    fuzzing::finding("a set-up position the compact board refuses");
  const Side side = position.side_to_move == WHITE ? WHITE : BLACK;
  std::vector<int> legal;
  for (const CompactMove m : legal_move_list(board, side)) legal.push_back(move_code(m));
  return legal;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  State position;
  const auto problem = load_fen(position, std::string(reinterpret_cast<const char*>(data), size));
  if (problem) {
    if (problem->empty() || problem->find('\n') != std::string::npos)
      fuzzing::finding("a refusal that is not one line");
    return 0;
  }
  if (game_list(position) != board_list(position)) fuzzing::finding("the two generators differ");
  position.position_set_up = 1;
  QuietPlatform platform;
  const std::vector<std::vector<float>> draws = {std::vector<float>(MOVE_LIST_CAPACITY, 0.9f)};
  if (compare_searches(platform, position, 0, draws)) fuzzing::finding("the two searches differ");
  return 0;
}
