// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
// Game records built from the input's choices: moves picked from the game's own lists,
// promotions to any piece, promoted pieces now and then changing their kind, and a last move
// taken from the input as it stands. The one-pass check must give the exhaustive one's verdict.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "backends/headless/quiet_platform.h"
#include "fuzz_support.h"
#include "game/record_check.h"
#include "record_oracle.h"
#include "rules/generation.h"
#include "rules/move_code.h"
#include "rules/move_making.h"
#include "rules/position.h"

using namespace korvald;

namespace {

constexpr int MAX_HALF_MOVES = 160;

std::vector<int> record_from(fuzzing::Choices& choices) {
  QuietPlatform platform;
  Game g(platform);
  set_start_position(g);
  g.white_is_computer = g.black_is_computer = 1;
  std::vector<int> moves;
  const int length = choices.next() % MAX_HALF_MOVES;
  for (int half = 0; half < length && choices.left(); ++half) {
    g.side_to_move = half % 2 == 0 ? WHITE : BLACK;
    if (!list_legal_moves(g)) break;
    const int code = g.move_list[2][1 + choices.below(g.move_count[2])];
    const MoveSquares squares = split_move_code(code);
    const int to_file = squares.to_file, to_rank = squares.to_rank;
    const bool promotes = std::abs(g.board[1][squares.from_rank][squares.from_file]) == PAWN &&
                          (to_rank == 1 || to_rank == 8);
    g.ply = 1;
    decode_move_code(g, code);
    make_move(g);
    moves.push_back(code);
    const int choice = choices.next();
    if (promotes) {
      const int kind = KNIGHT + choice % 4;
      g.board[1][to_rank][to_file] = static_cast<i16>(to_rank == 8 ? kind : -kind);
    } else if (choice >= 250) {
      // A piece of the side that just moved changes its kind: the record stops fitting one.
      i16& piece = g.board[1][to_rank][to_file];
      if (std::abs(piece) >= KNIGHT && std::abs(piece) <= QUEEN)
        piece = static_cast<i16>((piece > 0 ? 1 : -1) * (KNIGHT + choice % 4));
    }
  }
  if (choices.left()) moves.push_back(1111 + (choices.next() * 256 + choices.next()) % 7778);
  return moves;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::Choices choices(data, size);
  const std::vector<int> moves = record_from(choices);
  const bool legal = record_moves_legal(moves);
  const auto expected = fuzzing::exhaustive_verdict(moves, 4000);
  if (expected && *expected != legal)
    fuzzing::finding("the record check and the exhaustive one differ");
  return 0;
}
