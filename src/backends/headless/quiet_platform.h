// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
#pragma once
// A platform with nobody at it: no keys, no sound, a clock that stands still. The command-line
// tool and the benchmarks run the game's rules on it.

#include "platform/platform.h"

namespace korvald {

class QuietPlatform : public Platform {
 public:
  QuietPlatform() : Platform(Files({}, {}), 0) {
    time_moves_when_told();  // and it never moves
    set_time_of_day(0);
  }

  int poll_key() override { return NO_KEY; }
  // Nobody is there to answer a question.
  int poll_key_waiting() override { throw ProgramClosed{}; }
  void sound(int, int) override {}
  void pause_us(std::int64_t) override {}

 protected:
  std::int64_t now_us() override { return 0; }
};

}  // namespace korvald
