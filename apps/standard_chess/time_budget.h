#pragma once
// A move's share of the clock. The computer searches level by level, each several times longer
// than the one before, so the budget says when to start no further level (soft) and when to
// abandon the level in hand for the one before it (hard).

#include <cstdint>

#include "standard_chess/thinking.h"

namespace korvald {

struct Clock {
  std::int64_t remaining_us = 0;
  std::int64_t increment_us = 0;
  int moves_to_go = 0;           // until the next time control; 0: the rest of the game
  std::int64_t overhead_us = 0;  // what each move costs outside the engine, as it was told
};

ThinkingLimits limits_for_clock(const Clock& clock);
// A fixed time for the move, never to be exceeded.
ThinkingLimits limits_for_move_time(std::int64_t move_time_us, std::int64_t overhead_us = 0);

}  // namespace korvald
