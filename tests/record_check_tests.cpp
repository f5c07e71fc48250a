// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
// The check of a saved game's record against the exhaustive one it replaces: the same verdicts,
// without trying every piece for every promotion.

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "backends/headless/quiet_platform.h"
#include "game/record_check.h"
#include "game/saved_game.h"
#include "platform/data_reader.h"
#include "record_check_reference.h"
#include "rules/game.h"
#include "rules/generation.h"
#include "rules/move_making.h"
#include "rules/position.h"
#include "test_support.h"

namespace korvald {
namespace {

using testing::ExhaustiveRecordCheck;

// 1. b4 a5 2. bxa5 b6 3. axb6 h6 4. b7 h5 5. bxa8 (a new piece) Nf6, and then White's piece
// moves from a8.
std::vector<int> after_promotion_on_a8(int eighth_white_move) {
  return {2224, 1715, 2415, 2726, 1526, 8786, 2627, 8685, 2718, 7866, eighth_white_move};
}

struct HandCase {
  const char* name;
  std::vector<int> moves;
  bool legal;
};

class RecordCheckByHand : public ::testing::TestWithParam<HandCase> {};

TEST_P(RecordCheckByHand, GivesTheExhaustiveVerdict) {
  const HandCase& c = GetParam();
  EXPECT_EQ(record_moves_legal(c.moves), c.legal);
  EXPECT_EQ(ExhaustiveRecordCheck::run(c.moves), c.legal);
}

INSTANTIATE_TEST_SUITE_P(
    Records, RecordCheckByHand,
    ::testing::Values(HandCase{"empty", {}, true},
                      HandCase{"opening", {5254, 5755, 7163, 2836, 6125, 6835}, true},
                      HandCase{"pawn_too_far", {5255}, false},
                      HandCase{"black_moves_first", {5755}, false},
                      HandCase{"white_moves_twice", {5254, 5455}, false},
                      HandCase{"not_a_move_code", {5254, 5795}, false},
                      HandCase{
                          "castling", {5254, 2726, 7163, 3827, 7273, 5756, 6183, 8786, 8151}, true},
                      // Black's bishop on a6 sees f1, the square the king crosses.
                      HandCase{"castling_through_an_attack",
                               {5254, 2726, 7163, 3816, 7273, 5756, 6183, 8786, 8151},
                               false},
                      HandCase{"new_piece_as_knight", after_promotion_on_a8(1826), true},
                      HandCase{"new_piece_as_bishop", after_promotion_on_a8(1836), true},
                      HandCase{"new_piece_as_rook", after_promotion_on_a8(1817), true},
                      HandCase{"no_piece_jumps_the_knight", after_promotion_on_a8(1848), false},
                      HandCase{"no_piece_moves_so", after_promotion_on_a8(1846), false}),
    [](const auto& info) { return std::string(info.param.name); });

// A random game by the game's own lists: pawns move whenever they can, so that promotions come
// early, and each promoted pawn becomes a random piece. A shape-shifting game now and then turns
// a promoted piece into another kind, so that its moves fit no single kind, or only some.
std::vector<int> random_game(std::uint32_t seed, int half_moves, bool shape_shifting = false) {
  std::mt19937 random(seed);
  QuietPlatform platform;
  Game g(platform);
  set_start_position(g);
  g.white_is_computer = g.black_is_computer = 1;
  bool promoted[9][9] = {};  // [rank][file]
  std::vector<int> moves;
  for (int half = 0; half < half_moves; ++half) {
    g.side_to_move = half % 2 == 0 ? WHITE : BLACK;
    if (!list_legal_moves(g)) break;  // mate or stalemate
    std::vector<int> pawn_moves, all_moves;
    for (int n = 1; n <= g.move_count[2]; ++n) {
      const int code = g.move_list[2][n];
      all_moves.push_back(code);
      if (std::abs(g.board[1][code / 100 % 10][code / 1000]) == PAWN) pawn_moves.push_back(code);
    }
    const auto& pool = !pawn_moves.empty() && random() % 4 != 0 ? pawn_moves : all_moves;
    const int code = pool[random() % pool.size()];
    const int from_file = code / 1000, from_rank = code / 100 % 10;
    const int to_file = code / 10 % 10, to_rank = code % 10;
    const bool promotes =
        std::abs(g.board[1][from_rank][from_file]) == PAWN && (to_rank == 1 || to_rank == 8);
    g.ply = 1;
    decode_move_code(g, code);
    make_move(g);
    promoted[to_rank][to_file] = promotes || promoted[from_rank][from_file];
    promoted[from_rank][from_file] = false;
    const bool castled = g.board[1][to_rank][to_file] == EMPTY;
    if (castled) promoted[to_rank][to_file] = false;
    if (promotes) {
      const int kind = KNIGHT + static_cast<int>(random() % 4);
      g.board[1][to_rank][to_file] = static_cast<i16>(to_rank == 8 ? kind : -kind);
    }
    if (shape_shifting && random() % 8 == 0) {
      for (int rank = 1; rank <= 8; ++rank)
        for (int file = 1; file <= 8; ++file)
          if (promoted[rank][file] && random() % 2 == 0) {
            i16& piece = g.board[1][rank][file];
            const int kind = KNIGHT + static_cast<int>(random() % 4);
            piece = static_cast<i16>(piece > 0 ? kind : -kind);
          }
    }
    moves.push_back(code);
  }
  return moves;
}

int promotions_in(const std::vector<int>& moves) {
  QuietPlatform platform;
  Game g(platform);
  set_start_position(g);
  g.white_is_computer = g.black_is_computer = 1;  // no question about the new piece
  g.ply = 1;
  int count = 0;
  for (const int code : moves) {
    const bool promotes = std::abs(g.board[1][code / 100 % 10][code / 1000]) == PAWN &&
                          (code % 10 == 1 || code % 10 == 8);
    count += promotes;
    decode_move_code(g, code);
    make_move(g);
  }
  return count;
}

// Random games with promotions to every piece, whole and with one late move changed, half of
// them with shape-shifting pieces: the new check says what the exhaustive one says, where that
// one finishes in reasonable time.
TEST(RecordCheck, AgreesWithTheExhaustiveCheckOnRandomGames) {
  std::mt19937 random(20240611);
  int compared = 0, with_promotions = 0, refused = 0, wholes_refused = 0;
  for (std::uint32_t seed = 1; seed <= 200; ++seed) {
    const std::vector<int> game = random_game(seed, 60 + static_cast<int>(seed % 80), seed > 100);
    if (promotions_in(game) > 0) ++with_promotions;
    std::vector<std::vector<int>> records = {game};
    for (int variant = 0; variant < 4 && game.size() > 4; ++variant) {
      std::vector<int> changed = game;
      const std::size_t at = changed.size() / 2 + random() % (changed.size() / 2);
      changed[at] = static_cast<int>(1111 + random() % 7778);
      changed.resize(at + 1 + random() % (changed.size() - at));
      records.push_back(changed);
    }
    for (const auto& record : records) {
      const auto expected = ExhaustiveRecordCheck::run(record, 200'000);
      if (!expected) continue;
      ++compared;
      refused += !*expected;
      if (&record == &records.front()) wholes_refused += !*expected;
      ASSERT_EQ(record_moves_legal(record), *expected)
          << "seed " << seed << ", " << record.size() << " moves";
    }
  }
  EXPECT_GE(with_promotions, 150);
  EXPECT_GE(compared, 950);
  EXPECT_GE(refused, 400);
  EXPECT_GE(wholes_refused, 20) << "shape-shifting games whose moves fit no choice of pieces";
}

// A whole game in which all sixteen pawns promote, most of them never moving again: the
// exhaustive check needs some two and a half billion tries to refuse it when only its last move
// is wrong.
TEST(RecordCheck, DecidesTheSixteenPromotionRecord) {
  const auto text = Files(KORVALD_TEST_FIXTURES, "").read_data("sixteen_promotions.gam");
  ASSERT_TRUE(text);
  std::optional<SavedGame> saved = parse_saved_game(*text);
  ASSERT_TRUE(saved);
  std::vector<int> moves;
  for (int m = 1; m < saved->move_number; ++m)
    for (int side = WHITE; side <= BLACK; ++side) moves.push_back(saved->move_history[side][m]);
  EXPECT_EQ(promotions_in(moves), 16);
  EXPECT_TRUE(record_replays_legally(*saved));

  // Saved at Black's turn instead, White's last move (a1 to a1) is replayed too: no move at all.
  saved->side_to_move = BLACK;
  saved->move_history[WHITE][saved->move_number] = 1111;
  EXPECT_FALSE(record_replays_legally(*saved));
}

}  // namespace
}  // namespace korvald
