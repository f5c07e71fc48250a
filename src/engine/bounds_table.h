// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
#pragma once
// The fast search's table of bounds: what is known of a position's score at a remaining depth,
// kept for the whole game; and beside it the static scores of positions at the depth limit. An
// entry is keyed by everything its score depends on (the position, the side to move, the depth
// and the move-number terms of the scoring), so it stays true from one move to the next and is
// never cleared.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/table_memory.h"
#include "rules/compact_board.h"
#include "rules/game.h"

namespace korvald {

class BoundsTable {
 public:
  // A score lies within low <= score <= high.
  struct Entry {
    std::uint64_t key;
    std::int16_t low, high;
    CompactMove best;
  };

  struct StaticEntry {
    std::uint64_t key;
    std::int32_t score;
  };

  static constexpr int BITS = 19;         // 8 MB; a level-9 move visits far fewer positions
  static constexpr int STATIC_BITS = 16;  // 1 MB

  BoundsTable();

  // Takes the table's memory from the system now, so that the first searched move finds it
  // ready instead of taking it page by page: for a moment when nobody waits on the computer.
  void take_pages(Platform& platform);

  // The slot for a key; its key field tells whether it holds that key.
  Entry& slot(std::uint64_t key) { return entries_[key & MASK]; }
  StaticEntry& static_slot(std::uint64_t key) { return statics_[key & STATIC_MASK]; }

 private:
  static constexpr std::uint64_t MASK = (std::uint64_t{1} << BITS) - 1;
  static constexpr std::uint64_t STATIC_MASK = (std::uint64_t{1} << STATIC_BITS) - 1;
  // Zeroed memory from the system, on huge pages where it has them: pages are only taken as
  // entries are written, and the first move's search takes a few large ones.
  TableMemory entries_memory_, statics_memory_;
  Entry* entries_;
  StaticEntry* statics_;
};

// The game's table, made at its first use.
BoundsTable& bounds_table_of(Game& g);

}  // namespace korvald
