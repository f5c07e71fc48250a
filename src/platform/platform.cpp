// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
#include "platform/platform.h"

namespace korvald {

void Platform::set_time_of_day(int seconds_of_day) {
  clock_base_seconds_ = ((seconds_of_day % SECONDS_PER_DAY) + SECONDS_PER_DAY) % SECONDS_PER_DAY;
  clock_base_us_ = now_us();
  reading_from_us_ = reading_until_us_ = 0;
  reading_stands_ = false;
}

// Derived from the base, never accumulated, so it cannot drift. The reading holds until the
// clock's next whole second after the base; a clock that went back before its base (a monotonic
// clock never does) is read afresh every time.
int Platform::read_time_of_day(std::int64_t now) {
  const std::int64_t elapsed_seconds = (now - clock_base_us_) / 1'000'000;
  const int reading = static_cast<int>((clock_base_seconds_ + elapsed_seconds) % SECONDS_PER_DAY);
  if (now >= clock_base_us_) {
    reading_ = reading;
    reading_from_us_ = clock_base_us_ + elapsed_seconds * 1'000'000;
    reading_until_us_ = reading_from_us_ + 1'000'000;
    reading_stands_ = time_moves_when_told_;
  } else {
    reading_from_us_ = reading_until_us_ = 0;
  }
  return reading;
}

std::int64_t Platform::us_to_next_second() {
  const std::int64_t into_second = (now_us() - clock_base_us_) % 1'000'000;
  return 1'000'000 - (into_second < 0 ? into_second + 1'000'000 : into_second);
}

}  // namespace korvald
