// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
#pragma once
// The line the fast search expects after a root move, read back from its table of bounds: at
// each position on the way, the move the table holds as its best at the depth left there, for
// as long as the table holds the position.

#include <vector>

#include "rules/game.h"

namespace korvald {

// The replies expected after `root_code`, the move of `side` in `root`'s layer 1, searched with
// `remaining` half-moves below it. Move codes, each legal where it stands; fewer than
// `remaining` where the table no longer holds the line.
std::vector<int> expected_replies(Game& g, const State& root, Side side, int root_code,
                                  int remaining);

}  // namespace korvald
