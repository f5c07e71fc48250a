// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "rules/perft.h"
#include "test_support.h"

namespace korvald {
namespace {

using testing::QuietGame;

constexpr const char* KIWIPETE =
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";
constexpr const char* ROOK_ENDGAME = "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1";
constexpr const char* PROMOTIONS =
    "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1";
constexpr const char* PROMOTION_AT_ONCE =
    "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8";

struct PerftCase {
  const char* name;
  const char* fen;
  int depth;
  std::int64_t nodes;
};

class Perft : public ::testing::TestWithParam<PerftCase> {};

TEST_P(Perft, CountsTheGamesOwnMoveSequences) {
  QuietGame game(GetParam().fen);
  EXPECT_EQ(perft(game.g, GetParam().depth), GetParam().nodes);
}

// Where the game's rules agree with the usual ones the counts are the published ones. They
// differ in two places: a promotion is one move (the piece is chosen when it is made), and
// castling rights survive a rook's round trip (not reachable at these depths).
const PerftCase PERFT_CASES[] = {
    {"Start1", testing::START_FEN, 1, 20},
    {"Start2", testing::START_FEN, 2, 400},
    {"Start3", testing::START_FEN, 3, 8902},
    {"Start4", testing::START_FEN, 4, 197281},
    {"Start5", testing::START_FEN, 5, 4865609},
    {"Kiwipete1", KIWIPETE, 1, 48},
    {"Kiwipete2", KIWIPETE, 2, 2039},
    {"Kiwipete3", KIWIPETE, 3, 97862},
    // 4085603 with 15172 promotions, all on the last half-move: each counts once, not four times.
    {"Kiwipete4", KIWIPETE, 4, 4085603 - 15172 / 4 * 3},
    {"RookEndgame1", ROOK_ENDGAME, 1, 14},
    {"RookEndgame3", ROOK_ENDGAME, 3, 2812},
    {"RookEndgame5", ROOK_ENDGAME, 5, 674624},  // en passant pins, no promotion yet
    {"Promotions1", PROMOTIONS, 1, 6},
    {"Promotions2", PROMOTIONS, 2, 264 - 48 / 4 * 3},    // 48 promotions on the last half-move
    {"PromotionAtOnce1", PROMOTION_AT_ONCE, 1, 44 - 3},  // d7xc8 is one move, not four
};

INSTANTIATE_TEST_SUITE_P(Positions, Perft, ::testing::ValuesIn(PERFT_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Perft, StartPositionDepth6) {
  QuietGame game(testing::START_FEN);
  EXPECT_EQ(perft(game.g, 6), 119060324);
}

TEST(Perft, DepthOutsideTheLayersCountsNothing) {
  QuietGame game(testing::START_FEN);
  EXPECT_EQ(perft(game.g, 0), 0);
  EXPECT_EQ(perft(game.g, PERFT_MAX_DEPTH + 1), 0);
}

TEST(Perft, RootMovesSumToTheTotal) {
  QuietGame game(KIWIPETE);
  Game& g = game.g;
  const std::int64_t total = perft(g, 3);
  std::int64_t sum = 0;
  g.ply = 2;
  perft(g, 1);  // the root list on layer 2
  const int root_moves = g.move_count[2];
  ASSERT_EQ(root_moves, 48);
  for (int entry = 1; entry <= root_moves; ++entry) sum += perft_below_root_move(g, entry, 3);
  EXPECT_EQ(sum, total);
  EXPECT_EQ(g.move_count[2], root_moves) << "the root list outlives the counts below it";
}

}  // namespace
}  // namespace korvald
