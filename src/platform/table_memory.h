// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
#pragma once
// Memory for a large table that starts zeroed, taken from the system so that nothing is cleared
// byte by byte: its pages are handed out, already zero, as they are first written. Where the
// system offers huge pages the table lies on them, so that its first use takes a handful of large
// pages instead of thousands of small ones, and its random reads miss the address cache less. In
// the web page the tables come from a reserve in the program's own memory, which the browser
// hands over zeroed.

#include <cstddef>
#include <memory>

namespace korvald {

// The page's reserve: room for the computer's table of bounds (8 MB) and its static scores
// (1 MB). The page makes them once; tables beyond the reserve are the C library's.
constexpr std::size_t TABLE_RESERVE_BYTES = std::size_t{9} << 20;

struct TableMemoryRelease {
  std::size_t system_bytes = 0;  // 0: the C library's; else the system's mapping or the reserve
  void operator()(void* memory) const;
};
using TableMemory = std::unique_ptr<void, TableMemoryRelease>;

// `bytes` of zeroed memory; empty when the system has none to give.
TableMemory zeroed_table_memory(std::size_t bytes);

// Has the system hand over every page of `bytes` of such memory now, while nobody waits, rather
// than one by one as a later search first writes them. The contents stay as they are.
void take_table_pages(void* memory, std::size_t bytes);

}  // namespace korvald
