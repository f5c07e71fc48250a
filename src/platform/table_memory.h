// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
#pragma once
// Memory for a large table that starts zeroed. Where the system offers huge pages the table lies
// on them, so that its first use takes a handful of large pages instead of thousands of small
// ones, and its random reads miss the address cache less; elsewhere it is the C library's
// zeroed memory.

#include <cstddef>
#include <memory>

namespace korvald {

struct TableMemoryRelease {
  std::size_t mapped_bytes = 0;  // 0: the C library's
  void operator()(void* memory) const;
};
using TableMemory = std::unique_ptr<void, TableMemoryRelease>;

// `bytes` of zeroed memory; empty when the system has none to give.
TableMemory zeroed_table_memory(std::size_t bytes);

}  // namespace korvald
