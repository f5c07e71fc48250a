#include "engine/bounds_table.h"

#include <new>

namespace korvald {

BoundsTable::BoundsTable()
    : entries_memory_(zeroed_table_memory(sizeof(Entry) << BITS)),
      statics_memory_(zeroed_table_memory(sizeof(StaticEntry) << STATIC_BITS)),
      entries_(static_cast<Entry*>(entries_memory_.get())),
      statics_(static_cast<StaticEntry*>(statics_memory_.get())) {
  if (!entries_ || !statics_) throw std::bad_alloc();
}

BoundsTable& bounds_table_of(Game& g) {
  if (!g.bounds_table) g.bounds_table = std::make_shared<BoundsTable>();
  return *g.bounds_table;
}

}  // namespace korvald
