// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
#pragma once
// The fast search checked against the straightforward one on one position: the same root list,
// scores consistent with the reference's (equal where exact, on the right side where a bound),
// the same narrowed list and the same move chosen for every list of draws.

#include <optional>
#include <string>
#include <vector>

#include "rules/game.h"

namespace korvald {

// Layer 1 of `position`, side_to_move and move_number, searched at `level` (0 to 9) by both
// searches on games over `platform`. The first difference found, or nothing when they agree.
std::optional<std::string> compare_searches(Platform& platform, const State& position, int level,
                                            const std::vector<std::vector<float>>& draw_lists);

}  // namespace korvald
