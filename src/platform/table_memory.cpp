// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
#include "platform/table_memory.h"

#include <cstdint>
#include <cstdlib>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/mman.h>
#define KORVALD_HUGE_PAGES 1
#endif

namespace korvald {

#ifdef KORVALD_HUGE_PAGES

namespace {
constexpr std::size_t HUGE_PAGE_BYTES = std::size_t{2} << 20;
}

// Whole huge pages, on a huge page's boundary: mapped with one huge page to spare, and the
// spare cut off on both sides.
TableMemory zeroed_table_memory(std::size_t bytes) {
  const std::size_t size = (bytes + HUGE_PAGE_BYTES - 1) / HUGE_PAGE_BYTES * HUGE_PAGE_BYTES;
  void* mapped = mmap(nullptr, size + HUGE_PAGE_BYTES, PROT_READ | PROT_WRITE,
                      MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) return TableMemory(nullptr, {});
  const auto first = reinterpret_cast<std::uintptr_t>(mapped);
  const std::uintptr_t start = (first + HUGE_PAGE_BYTES - 1) & ~(HUGE_PAGE_BYTES - 1);
  const std::size_t head = start - first, tail = HUGE_PAGE_BYTES - head;
  if (head != 0) munmap(mapped, head);
  if (tail != 0) munmap(reinterpret_cast<void*>(start + size), tail);
  // Only advice: a system without huge pages gives small ones, as it would anyway.
  madvise(reinterpret_cast<void*>(start), size, MADV_HUGEPAGE);
  return TableMemory(reinterpret_cast<void*>(start), {size});
}

void TableMemoryRelease::operator()(void* memory) const {
  if (mapped_bytes != 0)
    munmap(memory, mapped_bytes);
  else
    std::free(memory);
}

#else

TableMemory zeroed_table_memory(std::size_t bytes) {
  return TableMemory(std::calloc(bytes, 1), {});
}

void TableMemoryRelease::operator()(void* memory) const { std::free(memory); }

#endif

}  // namespace korvald
