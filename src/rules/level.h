// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
#pragma once
// The computer's level: the digit a player chooses, 0 to 9, kept as the two numbers the game
// stores for it. level_depth is the deepest layer the search reaches, two digits to a half-move
// from layer 2 at levels 0 and 1; level_odd is 1 at an odd digit, which looks at the best three
// once more however many legal moves there are. The engine for chess programs goes deeper than
// 9 by raising level_depth on top of a digit.

#include "rules/state.h"

namespace korvald {

struct Level {
  int depth = 2;  // level_depth
  int odd = 0;    // level_odd

  static constexpr int HIGHEST_DIGIT = 9;

  static constexpr Level of_digit(int digit) { return {digit / 2 + 2, digit % 2}; }
  // The digit shown on the screen; above 9 for a level the engine made deeper.
  constexpr int digit() const { return 2 * depth + odd - 4; }
  // Half-moves of the search before any second look at the best three.
  constexpr int half_moves() const { return depth - 1; }
  constexpr Level deeper(int more_half_moves) const { return {depth + more_half_moves, odd}; }

  // One of the game's own levels, 0 to 9.
  constexpr bool is_game_level() const {
    return (odd == 0 || odd == 1) && depth >= of_digit(0).depth &&
           depth <= of_digit(HIGHEST_DIGIT).depth;
  }
  friend constexpr bool operator==(const Level&, const Level&) = default;
};

inline Level level_of(const State& s) { return {s.level_depth, s.level_odd}; }

inline void set_level(State& s, Level level) {
  s.level_depth = static_cast<i16>(level.depth);
  s.level_odd = static_cast<i16>(level.odd);
}

}  // namespace korvald
