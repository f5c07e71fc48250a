#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
//
// The wall clock in the player's own time zone: the clocks' start and the screenshots' names.

#include <ctime>
#include <optional>

namespace korvald {

// Now, in local time; nothing when the system cannot tell.
std::optional<std::tm> local_time_now();

}  // namespace korvald
