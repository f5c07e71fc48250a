// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
#include "engine/bounds_table.h"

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

void BoundsTable::take_pages() {
  take_table_pages(entries_, sizeof(Entry) << BITS);
  take_table_pages(statics_, sizeof(StaticEntry) << STATIC_BITS);
}

BoundsTable& bounds_table_of(Game& g) {
  if (!g.bounds_table) g.bounds_table = std::make_shared<BoundsTable>();
  return *g.bounds_table;
}

}  // namespace korvald
