// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
#pragma once
// The computer's view of a position, step by step, as the command-line tool shows it: the scored
// root list, the list after narrowing and re-search, and the move a list of draws chooses.

#include <optional>
#include <string>
#include <vector>

#include "engine/computer_turn.h"
#include "rules/game.h"

namespace korvald {

// The choice needed more draws than were given.
struct DrawsRunOut {};

// Scores layer 1 for side_to_move as after a hand set-up (no fixed first move, no book).
// Lines: "root N" and N "<code> <score>", "narrowed M" and M more, then "chosen <code>" when
// draws are given; "root 0" and "game_over" when there is no legal move. Every score is exact
// from the reference search; the fast search prints a score that cannot change the narrowing or
// the choice as a bound, "<=S" or ">=S".
std::string search_report(Game& g, const std::optional<std::vector<float>>& draws,
                          SearchKind kind = SearchKind::reference);

}  // namespace korvald
