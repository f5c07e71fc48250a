// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
#include "engine/expected_line.h"

#include "engine/bounds_table.h"
#include "engine/private/static_score.h"
#include "rules/compact_board.h"
#include "rules/hash_keys.h"

namespace korvald {

std::vector<int> expected_replies(Game& g, const State& root, Side side, int root_code,
                                  int remaining) {
  std::vector<int> line;
  CompactBoard b;
  if (!board_from_layer(root, 1, b)) return line;
  const std::optional<CompactMove> first = compact_move_of(root_code);
  if (!first || !is_legal_move(b, side, *first)) return line;
  make_move(b, *first);
  // Keyed as the search keys a position: the side to move, the depth left, the scoring's terms.
  BoundsTable& table = bounds_table_of(g);
  const std::uint64_t scoring = scoring_key(g.move_number);
  Side to_move = other_side(side);
  for (int left = remaining; left > 0; --left) {
    const std::uint64_t key = position_key(b, to_move) ^ scoring ^ depth_key(left);
    const BoundsTable::Entry& slot = table.slot(key);
    if (slot.key != key || !is_legal_move(b, to_move, slot.best)) break;
    line.push_back(move_code(slot.best));
    make_move(b, slot.best);
    to_move = other_side(to_move);
  }
  return line;
}

}  // namespace korvald
