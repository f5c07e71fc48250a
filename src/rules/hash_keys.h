// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
#pragma once
// The random keys a position's hash is made of, and the keys a search mixes in for the few
// numbers a score also depends on. They come from one fixed stream in a fixed order, so a hash
// means the same position in every run and on every machine.

#include <array>
#include <cstdint>

namespace korvald {

constexpr int HASHED_PIECE_CODES = 13;  // -6 to 6
constexpr int DEPTH_KEYS = 16;          // a remaining depth is hashed modulo this
constexpr int MOVE_NUMBER_KEYS = 17;    // move numbers 0 to 16

struct HashKeys {
  std::array<std::uint64_t, 64 * HASHED_PIECE_CODES> piece{};
  std::array<std::uint64_t, 16> castle_lost{};  // by the four castle-lost bits; none: 0
  std::array<std::uint64_t, 9> passant_file{};  // by file, 1 to 8
  std::array<std::uint64_t, DEPTH_KEYS> depth{};
  std::uint64_t black_to_move = 0;
  std::array<std::uint64_t, MOVE_NUMBER_KEYS> move_number{};
};

extern const HashKeys HASH_KEYS;

inline std::uint64_t piece_key(int square, int piece) {
  return HASH_KEYS.piece[square * HASHED_PIECE_CODES + piece + 6];
}
inline std::uint64_t castle_lost_key(int bits) { return HASH_KEYS.castle_lost[bits]; }
inline std::uint64_t passant_key(int file) { return HASH_KEYS.passant_file[file]; }
inline std::uint64_t black_to_move_key() { return HASH_KEYS.black_to_move; }
inline std::uint64_t depth_key(int remaining) {
  return HASH_KEYS.depth[remaining & (DEPTH_KEYS - 1)];
}
// Requires 0 <= number < MOVE_NUMBER_KEYS.
inline std::uint64_t move_number_key(int number) { return HASH_KEYS.move_number[number]; }

}  // namespace korvald
