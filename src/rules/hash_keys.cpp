// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
#include "rules/hash_keys.h"

namespace korvald {
namespace {

constexpr std::uint64_t split_mix(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

constexpr HashKeys make_keys() {
  HashKeys keys;
  std::uint64_t state = 0x4b4f52564c44ULL;
  for (auto& key : keys.piece) key = split_mix(state);
  for (auto& key : keys.castle_lost) key = split_mix(state);
  // Cleared only after its draw, so the keys drawn later stay the same.
  keys.castle_lost[0] = 0;
  for (auto& key : keys.passant_file) key = split_mix(state);
  for (auto& key : keys.depth) key = split_mix(state);
  keys.black_to_move = split_mix(state);
  for (auto& key : keys.move_number) key = split_mix(state);
  return keys;
}

}  // namespace

constexpr HashKeys HASH_KEYS = make_keys();

}  // namespace korvald
