/*
 * Runs a time-of-day clock from a base time and the microseconds passed on the monotonic clock
 * since it was set.
 */
#include "platform/platform.h"

namespace korvald {

void Platform::set_time_of_day(int seconds_of_day) {
  // The second modulo brings negative input into range: -1 becomes 86399.
  clock_base_seconds_ = ((seconds_of_day % SECONDS_PER_DAY) + SECONDS_PER_DAY) % SECONDS_PER_DAY;
  clock_base_us_ = now_us();
}

// Derived from the base, never accumulated, so it cannot drift.
int Platform::time_of_day() {
  const std::int64_t elapsed_seconds = (now_us() - clock_base_us_) / 1'000'000;
  return static_cast<int>((clock_base_seconds_ + elapsed_seconds) % SECONDS_PER_DAY);
}

std::int64_t Platform::us_to_next_second() {
  const std::int64_t into_second = (now_us() - clock_base_us_) % 1'000'000;
  return 1'000'000 - (into_second < 0 ? into_second + 1'000'000 : into_second);
}

}  // namespace korvald
