#include "standard_chess/time_budget.h"

#include <algorithm>

namespace korvald {
namespace {

// What the pipe to the driving program and the last look at the clock may cost.
constexpr std::int64_t TRANSPORT_US = 50'000;
// The moves a game is assumed to last beyond this one when the control gives no number.
constexpr int ASSUMED_MOVES_TO_GO = 30;
constexpr std::int64_t SMALLEST_BUDGET_US = 1'000;

}  // namespace

ThinkingLimits limits_for_clock(const Clock& clock) {
  const int moves = clock.moves_to_go > 0 ? clock.moves_to_go : ASSUMED_MOVES_TO_GO;
  // A reserve grows with the clock, so a long game never spends its last seconds.
  const std::int64_t reserve = TRANSPORT_US + clock.overhead_us + clock.remaining_us / 20;
  const std::int64_t usable = std::max(clock.remaining_us - reserve, SMALLEST_BUDGET_US);
  const double share_cap = moves == 1 ? 0.9 : 0.5;
  const std::int64_t cap = static_cast<std::int64_t>(static_cast<double>(usable) * share_cap);
  ThinkingLimits limits;
  // With almost nothing left the cap falls below the smallest budget, which then wins.
  limits.soft_us = std::clamp(usable / moves + clock.increment_us * 3 / 4, SMALLEST_BUDGET_US,
                              std::max(cap / 2 + 1, SMALLEST_BUDGET_US));
  limits.hard_us = std::clamp(limits.soft_us * 4, limits.soft_us, std::max(cap, limits.soft_us));
  return limits;
}

ThinkingLimits limits_for_move_time(std::int64_t move_time_us, std::int64_t overhead_us) {
  const std::int64_t margin = std::min(TRANSPORT_US, move_time_us / 10) + overhead_us;
  ThinkingLimits limits;
  limits.soft_us = limits.hard_us = std::max(move_time_us - margin, SMALLEST_BUDGET_US);
  return limits;
}

}  // namespace korvald
