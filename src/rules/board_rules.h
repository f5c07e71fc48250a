#pragma once
// How the pieces move, attack and are moved, written once over any board: the squares and steps
// here, the attacks in attack_rules.h, the candidate moves in candidate_rules.h and the making of
// a move in move_making_rules.h. The game's board layers and the compact board
// (rules/compact_board.h) both go through these templates, so the two cannot drift apart. A board
// offers:
//   int at(int file, int rank) const                      what stands there (0 empty)
//   bool en_passant_allowed(int file, int from_rank, int pawn_rank) const
//                                                         its last move was that double step
//   bool castle_lost(bool white, bool queenside) const
//   bool attacked(bool by_white, int file, int rank) const   (generation's castling test)
//   int at_square(int square) const                        the same, by square_index
// and, to be moved on:
//   void set(int file, int rank, int piece), void king_moved(bool white),
//   void set_king(bool white, int file, int rank), void set_last_move(ff, fr, tf, tr),
//   void paint(int file, int rank), int promotion_kind(int to_rank)

#include <bit>
#include <cstdint>
#include <cstring>

#include "rules/state.h"

namespace korvald {

constexpr bool on_board(int file, int rank) {
  return static_cast<unsigned>(file - 1) < 8u && static_cast<unsigned>(rank - 1) < 8u;
}

// Squares are numbered file-major from 0 (a1 0, a2 1, ..., h8 63): the game's scan order.
constexpr int square_index(int file, int rank) { return (file - 1) * 8 + (rank - 1); }
constexpr int square_file(int square) { return square / 8 + 1; }
constexpr int square_rank(int square) { return square % 8 + 1; }

namespace board_rules_detail {

// The knight's and the king's steps (file, rank), in the order the game tries their moves; the
// attack tests and the strike maps look from the same steps.
constexpr int KNIGHT_STEPS[8][2] = {{-2, -1}, {-2, 1}, {-1, -2}, {-1, 2},
                                    {1, -2},  {1, 2},  {2, -1},  {2, 1}};
constexpr int KING_STEPS[8][2] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, 1},
                                  {0, -1},  {1, 0},  {1, -1}, {1, 1}};

}  // namespace board_rules_detail

}  // namespace korvald
