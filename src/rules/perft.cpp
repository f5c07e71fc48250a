// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
#include "rules/perft.h"

#include "rules/generation.h"
#include "rules/move_making.h"
#include "rules/position.h"

namespace korvald {
namespace {

std::int64_t count_from_layer(Game& g, int p, int depth);

// Makes entry `entry` of layer p's list on layer p, counts below it, and opens the layer again.
std::int64_t count_below_move(Game& g, int p, int entry, int depth) {
  g.ply = static_cast<i16>(p);
  decode_move_code(g, g.move_list[p][entry]);
  make_move(g);
  const std::int64_t count = count_from_layer(g, p + 1, depth - 1);
  // The deeper count has moved ply on, so it is set back before the copy from layer p - 1 undoes
  // the move. Layer p's list survives for the next entry.
  g.ply = static_cast<i16>(p);
  copy_layer_down(g);
  return count;
}

std::int64_t count_from_layer(Game& g, int p, int depth) {
  g.ply = static_cast<i16>(p);
  generate_moves(g);
  const int moves = g.move_count[p];
  if (depth == 1) return moves;
  std::int64_t total = 0;
  for (int entry = 1; entry <= moves; ++entry) total += count_below_move(g, p, entry, depth);
  return total;
}

}  // namespace

std::int64_t perft(Game& g, int depth) {
  if (depth < 1 || depth > PERFT_MAX_DEPTH) return 0;
  // With any_move_probe at 1 each scan would stop at its first legal move; without list_only,
  // try_candidate would need a scorer.
  g.list_only = 1;
  g.any_move_probe = 0;
  return count_from_layer(g, 2, depth);
}

std::int64_t perft_below_root_move(Game& g, int entry, int depth) {
  g.list_only = 1;
  g.any_move_probe = 0;
  if (depth < 1 || depth > PERFT_MAX_DEPTH || entry < 1 || entry > g.move_count[2]) return 0;
  if (depth == 1) return 1;
  return count_below_move(g, 2, entry, depth);
}

}  // namespace korvald
