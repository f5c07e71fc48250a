// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

#include "platform/table_memory.h"

namespace korvald {
namespace {

// Sizes below, at and just past the whole huge pages the memory may be rounded to: every byte
// asked for is there, zeroed and writable, and two tables never overlap.
TEST(TableMemory, EveryByteAskedForIsZeroedAndOwn) {
  constexpr std::size_t MB = std::size_t{1} << 20;
  for (const std::size_t bytes : {std::size_t{1}, MB, 2 * MB, 2 * MB + 1, 9 * MB - 3}) {
    TableMemory first = zeroed_table_memory(bytes);
    TableMemory second = zeroed_table_memory(bytes);
    ASSERT_TRUE(first && second) << bytes;
    auto* a = static_cast<unsigned char*>(first.get());
    auto* b = static_cast<unsigned char*>(second.get());
    std::size_t nonzero = 0;
    for (std::size_t i = 0; i < bytes; ++i) nonzero += a[i] != 0;
    EXPECT_EQ(nonzero, 0u) << bytes;
    std::memset(a, 0xab, bytes);
    EXPECT_EQ(b[0], 0) << bytes;
    EXPECT_EQ(b[bytes - 1], 0) << bytes;
    EXPECT_EQ(a[bytes - 1], 0xab) << bytes;
  }
}

// Taking the pages ahead of use leaves what a table already holds, zero or written, as it was.
TEST(TableMemory, TakingThePagesKeepsTheContents) {
  constexpr std::size_t bytes = (std::size_t{9} << 20) - 3;
  TableMemory table = zeroed_table_memory(bytes);
  ASSERT_TRUE(table);
  auto* a = static_cast<unsigned char*>(table.get());
  for (std::size_t i = 0; i < bytes / 2; ++i) a[i] = static_cast<unsigned char>(i * 7 + 1);
  take_table_pages(a, bytes);
  std::size_t changed = 0;
  for (std::size_t i = 0; i < bytes; ++i)
    changed += a[i] != (i < bytes / 2 ? static_cast<unsigned char>(i * 7 + 1) : 0);
  EXPECT_EQ(changed, 0u);
}

}  // namespace
}  // namespace korvald
