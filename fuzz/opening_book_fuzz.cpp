// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
// An opening book as any file could hold it, followed for several turns: White mostly plays the
// moves the book expects, Black answers from it with draws taken from the input. Every reply
// played must be a move of Black's pieces.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "backends/headless/headless.h"
#include "engine/opening_book.h"
#include "fuzz_support.h"
#include "game/turn_loop.h"
#include "rules/compact_board.h"
#include "rules/generation.h"
#include "rules/move_making.h"
#include "rules/position.h"

using namespace korvald;

namespace {

constexpr int TURNS = 12;
constexpr int ASKS_PER_TURN = 4;  // as the turn asks again after a reply into check

std::vector<int> legal_moves(Game& g, Side side) {
  g.side_to_move = side;
  if (!list_legal_moves(g)) return {};
  return {&g.move_list[2][1], &g.move_list[2][1] + g.move_count[2]};
}

bool is_black_candidate(const State& s, int code) {
  CompactBoard board;
  if (!board_from_layer(s, 1, board)) return false;
  const std::optional<CompactMove> m = compact_move_of(code);
  return m && is_candidate(board, BLACK, *m);
}

void play(Game& g, int code) {
  g.ply = 1;
  decode_move_code(g, code);
  make_move(g);
}

// The move White plays: often one the book lists at its current node, else any legal one.
int white_move(Game& g, fuzzing::Choices& choices, const std::vector<int>& legal) {
  const int node = g.book_node;
  if (g.book_active == 1 && node >= 1 && node <= BOOK_CAPACITY && choices.below(4) != 0) {
    const int first = g.book_value[node], count = g.book_link[node];
    if (count >= 1 && count <= BOOK_CAPACITY && first >= 1 && first <= BOOK_CAPACITY) {
      const int entry = first + choices.below(count);
      if (entry <= BOOK_CAPACITY)
        for (const int code : legal)
          if (code == g.book_value[entry]) return code;
    }
  }
  return legal[choices.below(static_cast<int>(legal.size()))];
}

}  // namespace

// The input: the book's text, then (after a zero byte) the choices of White's moves and the
// draws. All three book files hold the same text.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::size_t split = input.find('\0');
  const std::string book = input.substr(0, split);
  const std::string rest = split == std::string::npos ? "" : input.substr(split + 1);
  fuzzing::Choices choices(reinterpret_cast<const std::uint8_t*>(rest.data()), rest.size());

  const auto dir = fuzzing::fresh_scratch_dir();
  for (const char* name : {START_BOOK_FILE, KING_PAWN_BOOK_FILE, OTHER_OPENINGS_BOOK_FILE})
    fuzzing::write_file(dir / name, book);
  // Nobody types: the keyboard stays empty for as long as the game runs.
  HeadlessPlatform platform(Files(dir, dir), 1, KeyScript{{}, std::int64_t{1} << 50});
  Game g(platform);
  g.white_is_computer = g.black_is_computer = 1;
  try {
    load_opening_book(g);
  } catch (const DataFileError&) {
    return 0;
  }
  set_start_position(g);
  for (int turn = 1; turn <= TURNS && g.book_active == 1; ++turn) {
    g.move_number = static_cast<i16>(turn);
    const std::vector<int> white_legal = legal_moves(g, WHITE);
    if (white_legal.empty()) return 0;
    play(g, white_move(g, choices, white_legal));
    g.side_to_move = BLACK;
    bool played = false;
    for (int ask = 0; ask < ASKS_PER_TURN && !played && g.book_active == 1; ++ask) {
      try {
        if (!book_reply(g, [&] { return choices.draw(); })) break;
      } catch (const DataFileError&) {
        return 0;  // the book file chosen at move 1 is broken
      }
      const int reply =
          encode_move_code(g.from_file[1], g.from_rank[1], g.to_file[1], g.to_rank[1]);
      if (!is_black_candidate(g, reply)) fuzzing::finding("a book reply that Black cannot make");
      // The turn's trial: a reply that leaves Black's king attacked is not played.
      if (!trial_leaves_king_attacked(g, BLACK)) {
        play(g, reply);
        played = true;
      }
    }
    if (!played) {
      const std::vector<int> black_legal = legal_moves(g, BLACK);
      if (black_legal.empty()) return 0;
      play(g, black_legal[choices.below(static_cast<int>(black_legal.size()))]);
    }
  }
  return 0;
}
