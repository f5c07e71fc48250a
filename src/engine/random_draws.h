// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
#pragma once
// Where the computer's random draws come from: the platform's one stream in play, a fixed list
// of values in the tool and the tests. Every draw consumes one value.

#include <functional>

#include "rules/game.h"

namespace korvald {

using DrawRandom = std::function<float()>;

inline DrawRandom platform_draws(Game& g) {
  return [&g] { return g.platform.random(); };
}

}  // namespace korvald
