// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
#include "platform/table_memory.h"

#include <cstdint>
#include <cstdlib>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/mman.h>
#define KORVALD_HUGE_PAGES 1
#elif defined(_WIN32)
#define NOMINMAX
#include <windows.h>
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
  if (system_bytes != 0)
    munmap(memory, system_bytes);
  else
    std::free(memory);
}

#elif defined(_WIN32)

// Committed pages are the system's zero pages until written; huge pages would need a privilege
// that a player's account does not have.
TableMemory zeroed_table_memory(std::size_t bytes) {
  void* memory = VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
  return TableMemory(memory, {bytes});
}

void TableMemoryRelease::operator()(void* memory) const { VirtualFree(memory, 0, MEM_RELEASE); }

#elif defined(__EMSCRIPTEN__)

namespace {
// The C library would clear its zeroed memory byte by byte, several milliseconds of the page's
// main thread in one piece at the first searched move. The reserve lies in the program's
// zero-initialised memory, which the browser hands over zeroed and takes pages for only as they
// are written. Each part is given out once: a part given back is no longer zero.
constexpr std::size_t RESERVE_ALIGNMENT = 64;  // a cache line
alignas(RESERVE_ALIGNMENT) unsigned char reserve[TABLE_RESERVE_BYTES];
std::size_t reserve_given = 0;
}  // namespace

TableMemory zeroed_table_memory(std::size_t bytes) {
  const std::size_t size = (bytes + RESERVE_ALIGNMENT - 1) / RESERVE_ALIGNMENT * RESERVE_ALIGNMENT;
  if (size <= TABLE_RESERVE_BYTES - reserve_given) {
    void* memory = reserve + reserve_given;
    reserve_given += size;
    return TableMemory(memory, {size});
  }
  return TableMemory(std::calloc(bytes, 1), {});
}

void TableMemoryRelease::operator()(void* memory) const {
  if (system_bytes == 0) std::free(memory);
}

#else

TableMemory zeroed_table_memory(std::size_t bytes) {
  return TableMemory(std::calloc(bytes, 1), {});
}

void TableMemoryRelease::operator()(void* memory) const { std::free(memory); }

#endif

void take_table_pages(void* memory, std::size_t bytes) {
  // A write reaches every page whichever size the system gives; one already there costs nothing.
  constexpr std::size_t SMALL_PAGE_BYTES = 4096;
  auto* bytes_of = static_cast<volatile unsigned char*>(memory);
  for (std::size_t i = 0; i < bytes; i += SMALL_PAGE_BYTES) bytes_of[i] = bytes_of[i];
}

}  // namespace korvald
