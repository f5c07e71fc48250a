/*
 * Allocates the pruned search's two zero-filled tables and attaches them to a game on first
 * request.
 */
#include "engine/bounds_table.h"

#include <cstdlib>
#include <new>

namespace korvald {

BoundsTable::BoundsTable()
    : entries_(static_cast<Entry*>(std::calloc(std::size_t{1} << BITS, sizeof(Entry)))),
      statics_(static_cast<StaticEntry*>(
          std::calloc(std::size_t{1} << STATIC_BITS, sizeof(StaticEntry)))) {
  // If one calloc fails, the other block is still released by its unique_ptr member.
  if (!entries_ || !statics_) throw std::bad_alloc();
}

void BoundsTable::Free::operator()(void* memory) const { std::free(memory); }

BoundsTable& bounds_table_of(Game& g) {
  if (!g.bounds_table) g.bounds_table = std::make_shared<BoundsTable>();
  return *g.bounds_table;
}

}  // namespace korvald
