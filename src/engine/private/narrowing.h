#pragma once
// The narrowing of the root list, one rule for both searches: the best three are kept and, when
// the two best lie close, searched once more one half-move deeper.

#include "rules/level.h"

namespace korvald {

constexpr int CANDIDATES_KEPT = 3;
// At an even level a list longer than this is played from the first scores as they stand.
constexpr int NARROWING_LIMIT_EVEN_LEVEL = 5;
constexpr int RE_SEARCH_MARGIN = 300;

// Whether a root list of `count` legal moves is narrowed: never a single move, and at an even
// level never more than five.
constexpr bool narrowing_applies(Level level, int count) {
  return count != 1 && !(level.odd == 0 && count > NARROWING_LIMIT_EVEN_LEVEL);
}

// Whether the best three are searched again, given the exact lead of the best over the second as
// the side to move sees it (32000 against -32000 is a lead, not a 16-bit wrap-around).
constexpr bool re_search_needed(int lead) { return lead < RE_SEARCH_MARGIN; }

}  // namespace korvald
