// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
#include "engine/bounds_table.h"

#include <algorithm>
#include <new>

namespace korvald {

// The page keeps room for exactly these two tables.
static_assert((sizeof(BoundsTable::Entry) << BoundsTable::BITS) +
                  (sizeof(BoundsTable::StaticEntry) << BoundsTable::STATIC_BITS) <=
              TABLE_RESERVE_BYTES);

BoundsTable::BoundsTable()
    : entries_memory_(zeroed_table_memory(sizeof(Entry) << BITS)),
      statics_memory_(zeroed_table_memory(sizeof(StaticEntry) << STATIC_BITS)),
      entries_(static_cast<Entry*>(entries_memory_.get())),
      statics_(static_cast<StaticEntry*>(statics_memory_.get())) {
  if (!entries_ || !statics_) throw std::bad_alloc();
}

// The table's pages are taken a megabyte at a time, so that a backend sharing its thread with
// the game (the page) is looked after between the pieces, as during the thinking.
constexpr std::size_t PAGES_PIECE_BYTES = std::size_t{1} << 20;

void BoundsTable::take_pages(Platform& platform) {
  const auto take = [&platform](void* memory, std::size_t bytes) {
    auto* start = static_cast<unsigned char*>(memory);
    for (std::size_t done = 0; done < bytes; done += PAGES_PIECE_BYTES) {
      take_table_pages(start + done, std::min(PAGES_PIECE_BYTES, bytes - done));
      platform.busy(0);
    }
  };
  take(entries_, sizeof(Entry) << BITS);
  take(statics_, sizeof(StaticEntry) << STATIC_BITS);
}

BoundsTable& bounds_table_of(Game& g) {
  if (!g.bounds_table) g.bounds_table = std::make_shared<BoundsTable>();
  return *g.bounds_table;
}

}  // namespace korvald
