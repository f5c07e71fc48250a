// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "backends/headless/headless.h"
#include "rules/clocks.h"
#include "rules/generation.h"
#include "rules/move_making.h"
#include "rules/position.h"
#include "test_support.h"

namespace korvald {
namespace {

using testing::move_codes;
using testing::QuietGame;

// The legal moves of the side to move, listed on layer 2 as the move entry lists them; the compact
// board must list the same, in the same order.
std::vector<int> root_list(Game& g) {
  const std::vector<int> on_compact_board = testing::compact_board_list(
      testing::compact_board_of(g, 1), g.side_to_move == WHITE ? WHITE : BLACK);
  // The game position stays on layer 1; its moves are generated and listed on layer 2. Callers
  // that want the probe set any_move_probe beforehand, because nothing here resets it.
  g.ply = 2;
  g.list_only = 1;
  generate_moves(g);
  // A probe stops early and lists only part of the moves, so it cannot match the full compact
  // list. The check has to be an EXPECT: an ASSERT returns void and would not compile in a
  // function that returns a vector.
  if (g.any_move_probe == 0) {
    EXPECT_EQ(move_codes(g, 2), on_compact_board) << "the compact board lists otherwise";
  }
  return move_codes(g, 2);
}

bool contains(const std::vector<int>& codes, int code) {
  return std::find(codes.begin(), codes.end(), code) != codes.end();
}

TEST(Generation, StartPositionInScanOrder) {
  QuietGame game(testing::START_FEN);
  // A code is from-file, from-rank, to-file, to-rank: 5254 is e2-e4. The scan goes file by file
  // and up the ranks within each, so b1 (2113, 2133) comes before b2 (2223, 2224).
  EXPECT_EQ(root_list(game.g),
            (std::vector<int>{1213, 1214, 2113, 2133, 2223, 2224, 3233, 3234, 4243, 4244,
                              5253, 5254, 6263, 6264, 7163, 7183, 7273, 7274, 8283, 8284}));
  EXPECT_EQ(game.g.ply_side, WHITE);
}

// The queen on d4 runs each ray outward to its end: the diagonals in the order c3, c5, e5, e3,
// then right, left, up and down. The order is part of the expectation, not just the set of moves.
TEST(Generation, QueenRaysThenRookRaysThenKingSteps) {
  QuietGame game("4k3/8/8/8/3Q4/8/8/4K3 w - - 0 1");
  EXPECT_EQ(root_list(game.g),
            (std::vector<int>{4433, 4422, 4411, 4435, 4426, 4417, 4455, 4466, 4477, 4488, 4453,
                              4462, 4471, 4454, 4464, 4474, 4484, 4434, 4424, 4414, 4445, 4446,
                              4447, 4448, 4443, 4442, 4441, 5141, 5142, 5152, 5161, 5162}));
}

TEST(Generation, BlackPawnsStepDownAndTheReplyLayerAlternates) {
  QuietGame game(testing::START_FEN);
  Game& g = game.g;
  g.ply = 2;
  // Layer 2 needs a position before layer 3 can answer it. No White move is made there, so Black
  // replies to the untouched start position.
  copy_layer_down(g);
  g.ply = 3;  // the replies to layer 2: Black's moves
  g.list_only = 1;
  generate_moves(g);
  EXPECT_EQ(g.ply_side, BLACK);
  const std::vector<int> codes = move_codes(g, 3);
  // An ASSERT, because the lines below read six entries and would run past the end of a shorter
  // list.
  ASSERT_EQ(codes.size(), 20u);
  // Ranks upward within a file: the b-pawn before the knight behind it.
  EXPECT_EQ(std::vector<int>(codes.begin(), codes.begin() + 6),
            (std::vector<int>{1716, 1715, 2726, 2725, 2816, 2836}));
}

// Only the codes named are looked up; other moves in the list pass unnoticed, and an empty vector
// checks nothing on its side.
struct ListCase {
  const char* name;
  const char* fen;
  std::vector<int> present;
  std::vector<int> absent;
};

class ListContents : public ::testing::TestWithParam<ListCase> {};

TEST_P(ListContents, HoldsExactlyTheLegalMovesAsked) {
  QuietGame game(GetParam().fen);
  const std::vector<int> codes = root_list(game.g);
  for (const int code : GetParam().present) EXPECT_TRUE(contains(codes, code)) << code;
  for (const int code : GetParam().absent) EXPECT_FALSE(contains(codes, code)) << code;
}

// Castling is coded as the rook moving onto its own king's square, which no ordinary move can do:
// 8151 is h1-e1, 1151 is a1-e1. On the queenside an attack on b1 does no harm, since the king only
// crosses d1 to c1, but a piece on b1 blocks the rook. In EnPassantExposingTheKing, b5xc6 would
// take both pawns off the fifth rank and open it from the rook on h5 to the king on a5.
const ListCase LIST_CASES[] = {
    {"WhiteKingsideCastling", "4k3/8/8/8/8/8/8/4K2R w K - 0 1", {8151}, {}},
    {"BishopGuardsF1", "4k3/8/8/8/8/8/6b1/4K2R w K - 0 1", {8171}, {8151}},
    {"KnightGuardsG1", "4k3/8/8/8/8/7n/8/4K2R w K - 0 1", {}, {8151}},
    {"KingInCheckCannotCastle", "4k3/4r3/8/8/8/8/8/4K2R w K - 0 1", {}, {8151}},
    {"KingsideFlagLost", "4k3/8/8/8/8/8/8/4K2R w - - 0 1", {8161}, {8151}},
    {"KingsideSquareOccupied", "4k3/8/8/8/8/8/8/4KN1R w K - 0 1", {}, {8151}},
    {"QueenNeverCastles", "4k3/8/8/8/8/8/8/4K2Q w K - 0 1", {}, {8151}},
    {"QueensideWithB1Attacked", "4k3/8/8/8/8/n7/8/R3K3 w Q - 0 1", {1151}, {}},
    {"QueensideWithC1Attacked", "4k3/8/8/8/8/1n6/8/R3K3 w Q - 0 1", {}, {1151}},
    {"QueensideWithB1Occupied", "4k3/8/8/8/8/8/8/RN2K3 w Q - 0 1", {}, {1151}},
    {"BlackCastlesBothWays", "r3k2r/8/8/8/8/8/8/4K3 b kq - 0 1", {8858, 1858}, {}},
    {"BlackCastlingNeedsItsFlags", "r3k2r/8/8/8/8/8/8/4K3 b - - 0 1", {}, {8858, 1858}},
    {"EnPassantAfterDoubleStep", "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", {5546, 5556}, {}},
    {"NoEnPassantOtherwise", "4k3/8/8/3pP3/8/8/8/4K3 w - - 0 1", {5556}, {5546}},
    {"BlackEnPassant", "4k3/8/8/8/3pP3/8/8/4K3 b - e3 0 1", {4453, 4443}, {}},
    {"EnPassantExposingTheKing", "8/8/8/KPp4r/8/8/8/7k w - c6 0 1", {2526}, {2536}},
    {"PinnedBishopStays", "4k3/4r3/8/8/8/8/4B3/4K3 w - - 0 1", {5141}, {5241, 5263, 5234}},
    {"KingAvoidsAttackedSquares",
     "4k3/8/8/8/8/8/3r4/4K3 w - - 0 1",
     {5142, 5161},
     {5141, 5152, 5162}},
};

INSTANTIATE_TEST_SUITE_P(Cases, ListContents, ::testing::ValuesIn(LIST_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// The whole list this time: the rook on d2 is unguarded and may be taken (5142), f1 is free
// (5161), and d1, e2 and f2 are covered by the rook.
TEST(Generation, KingAttackedSquaresLeaveExactlyTwoMoves) {
  QuietGame game("4k3/8/8/8/8/8/3r4/4K3 w - - 0 1");
  EXPECT_EQ(root_list(game.g), (std::vector<int>{5142, 5161}));
}

// The code has no room for the chosen piece, so a7-a8 stands once in the list instead of once for
// each promotion.
TEST(Generation, PromotionIsOneMove) {
  QuietGame game("4k3/P7/8/8/8/8/8/4K3 w - - 0 1");
  const std::vector<int> codes = root_list(game.g);
  EXPECT_EQ(std::count(codes.begin(), codes.end(), 1718), 1);
  EXPECT_EQ(codes.size(), 6u);  // the promotion and five king moves
}

// A play of one move on the game position, as the turn loop does it.
void play(Game& g, int code) {
  // Moves are made on layer 1 itself. The side to move is not switched here, so a test that needs
  // the other side must set it.
  g.ply = 1;
  decode_move_code(g, code);
  make_move(g);
}

// The right to castle outlives a rook that leaves h1 and comes back, unlike in standard chess; the
// next test shows that a king's move ends it.
TEST(Generation, CastlingSurvivesTheRooksRoundTrip) {
  QuietGame game("4k3/8/8/8/8/8/8/4K2R w K - 0 1");
  for (const int code : {8182, 5848, 8281, 4858}) play(game.g, code);  // Rh2 Kd8 Rh1 Ke8
  EXPECT_TRUE(contains(root_list(game.g), 8151));
}

TEST(Generation, CastlingDiesWithTheKingsRoundTrip) {
  QuietGame game("4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1");
  for (const int code : {5141, 5848, 4151, 4858}) play(game.g, code);  // Kd1 Kd8 Ke1 Ke8
  const std::vector<int> codes = root_list(game.g);
  EXPECT_FALSE(contains(codes, 8151));
  EXPECT_FALSE(contains(codes, 1151));
}

// Rook and king go out and back, so the board is the same at both looks; only the last move played
// differs, and that alone decides whether e5xd6 (5546) is listed.
TEST(Generation, EnPassantOnlyRightAfterTheDoubleStep) {
  QuietGame game("4k3/3p4/8/4P3/8/8/8/R3K3 b - - 0 1");
  play(game.g, 4745);  // d7-d5
  game.g.side_to_move = WHITE;
  EXPECT_TRUE(contains(root_list(game.g), 5546));
  for (const int code : {1112, 5848, 1211, 4858}) play(game.g, code);  // Ra2 Kd8 Ra1 Ke8
  EXPECT_FALSE(contains(root_list(game.g), 5546));
}

// 218 legal moves: the list keeps the first 78 and the newest one in entry 79.
TEST(Generation, FullListOverwritesEntry79) {
  QuietGame game("R6R/3Q4/1Q4Q1/4Q3/2Q4Q/Q4Q2/pp1Q4/kBNN1KB1 w - - 0 1");
  const std::vector<int> codes = root_list(game.g);
  ASSERT_EQ(codes.size(), static_cast<std::size_t>(MOVE_LIST_CAPACITY));
  EXPECT_EQ(codes.front(), 1324);  // a3-b4, the first queen ray
  EXPECT_EQ(codes.back(), 8885);   // h8-h5, the last candidate of the scan
  // No code appears twice, so the overwriting leaves no stale copy behind.
  EXPECT_EQ(std::set<int>(codes.begin(), codes.end()).size(), codes.size());
}

struct ProbeCase {
  const char* fen;
  std::vector<int> expected;  // the moves of the first file that has any
};

// The probe finishes the file it is in before it stops. With the rook on a1 it lists the whole
// a-file, castling (1151) last, and never reaches the king on e1.
class AnyMoveProbe : public ::testing::TestWithParam<ProbeCase> {};

TEST_P(AnyMoveProbe, StopsAfterTheFirstFileWithAMove) {
  QuietGame game(GetParam().fen);
  game.g.any_move_probe = 1;
  EXPECT_EQ(root_list(game.g), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, AnyMoveProbe,
                         ::testing::Values(ProbeCase{testing::START_FEN, {1213, 1214}},
                                           ProbeCase{"4k3/8/8/8/8/8/1P6/4K3 w - - 0 1",
                                                     {2223, 2224}},
                                           ProbeCase{"4k3/8/8/8/8/8/8/R3K3 w Q - 0 1",
                                                     {1121, 1131, 1141, 1112, 1113, 1114, 1115,
                                                      1116, 1117, 1118, 1151}}));

TEST(Generation, ListOnlyAndProbeLeaveScoresAlone) {
  for (const int probe : {0, 1}) {
    QuietGame game(testing::START_FEN);
    // Entries count from 1. The filler makes a score written to layer 2 show up.
    for (int n = 1; n <= MOVE_LIST_CAPACITY; ++n) game.g.move_score[2][n] = 123;
    game.g.any_move_probe = static_cast<i16>(probe);
    root_list(game.g);
    for (int n = 1; n <= MOVE_LIST_CAPACITY; ++n) EXPECT_EQ(game.g.move_score[2][n], 123);
  }
}

// Every trial is undone: the layer and its state end equal to the layer below.
class LayerRestored : public ::testing::TestWithParam<const char*> {};

TEST_P(LayerRestored, AfterGeneration) {
  QuietGame game(GetParam());
  Game& g = game.g;
  root_list(g);
  EXPECT_EQ(g.board[2], g.board[1]);
  // King squares, last move and castling flags are kept beside the board, so an undo that put back
  // only the pieces would pass the check above and fail here.
  for (const PerLayer* table :
       {&g.white_king_file, &g.white_king_rank, &g.black_king_file, &g.black_king_rank,
        &g.last_from_file, &g.last_from_rank, &g.last_to_file, &g.last_to_rank,
        &g.white_kingside_castle_lost, &g.white_queenside_castle_lost,
        &g.black_kingside_castle_lost, &g.black_queenside_castle_lost})
    EXPECT_EQ((*table)[2], (*table)[1]);
}

// Chosen for what a trial has to undo: castling on both wings, captures, en passant, plain
// promotion, and b2xa1, which captures and promotes at once.
INSTANTIATE_TEST_SUITE_P(Positions, LayerRestored,
                         ::testing::Values(testing::START_FEN,
                                           "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/"
                                           "R3K2R w KQkq - 0 1",
                                           "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1",
                                           "r3k2r/8/8/8/8/8/1p6/R3K3 b kq - 0 1",
                                           "4k3/P7/8/8/8/8/8/4K3 w - - 0 1"));

// A clock that runs on by itself, as a window's does, a whole second at every look.
class RacingClockPlatform : public Platform {
 public:
  RacingClockPlatform() : Platform(Files({}, {}), 0) { set_time_of_day(0); }
  int poll_key() override { return NO_KEY; }
  void sound(int, int) override { ++ticks; }
  void pause_us(std::int64_t) override {}
  int ticks = 0;

 protected:
  std::int64_t now_us() override { return looked_us_ += 1'000'000; }

 private:
  std::int64_t looked_us_ = 0;
};

class ClockDuringGeneration : public ::testing::TestWithParam<const char*> {};

// The side to move's clock is refreshed at the layer's opening and after every candidate, also
// those listed without being made: each refresh here finds a new second, shows it and ticks.
TEST_P(ClockDuringGeneration, RefreshedAtEveryCandidate) {
  RacingClockPlatform platform;
  Game g(platform);
  testing::set_fen(g, GetParam());
  start_white_clock(g);
  g.ply = 2;
  g.list_only = 1;
  generate_moves(g);
  ASSERT_GT(g.move_count[2], 0);
  EXPECT_GT(platform.ticks, g.move_count[2]);
  EXPECT_GT(clock_seconds(g.white_clock).value_or(0), g.move_count[2]) << g.white_clock;
  std::string shown;
  for (int column = 3; column <= 10; ++column) shown += g.screen().text_at(23, column);
  EXPECT_EQ(shown, g.white_clock);
  EXPECT_EQ(g.black_clock, "00:00:00");
}

INSTANTIATE_TEST_SUITE_P(Positions, ClockDuringGeneration,
                         ::testing::Values(testing::START_FEN,  // no move needs making
                                           "4k3/8/8/8/8/8/4r3/R3K3 w Q - 0 1"));  // in check

// The first position is stalemate and the second is mate; the generator ends both with the same
// reason and leaves telling them apart to others.
TEST(Generation, NoLegalMoveOnLayer2EndsTheGame) {
  for (const char* fen : {"k7/8/1Q6/8/8/8/8/7K b - - 0 1", "k7/1Q6/1K6/8/8/8/8/8 b - - 0 1"}) {
    QuietGame game(fen);
    Game& g = game.g;
    g.ply = 2;
    g.list_only = 1;
    EXPECT_EQ(testing::game_end_of([&] { generate_moves(g); }), GameEnd::no_legal_move) << fen;
  }
}

// The same stalemate one layer deeper is only a reply within a line of play, so it must give a
// count of zero and not end the game.
TEST(Generation, NoLegalMoveDeeperIsAnEmptyList) {
  QuietGame game("k7/8/1Q6/8/8/8/8/7K w - - 0 1");
  Game& g = game.g;
  g.ply = 2;
  copy_layer_down(g);
  g.ply = 3;  // Black replies on layer 3: stalemated
  g.list_only = 1;
  generate_moves(g);
  EXPECT_EQ(g.move_count[3], 0);
}

struct KeyCase {
  const char* keys;
  int tick_sound;
};

class KeyboardDuringGeneration : public ::testing::TestWithParam<KeyCase> {};

// One poll per generation: "S" and "s" switch the tick, other keys are swallowed.
TEST_P(KeyboardDuringGeneration, PollsOnceAndSwitchesTheTick) {
  // One generation is run for each character, so keys must be plain single characters, not braced
  // script words. With no waits between them each key is due at once, and the long wait at the end
  // keeps the script from running out.
  const std::string keys = GetParam().keys;
  HeadlessPlatform platform({"", ""}, 1, *parse_key_script(keys + "{wait 1000}"));
  Game g(platform);
  set_start_position(g);
  g.list_only = 1;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const auto polls = platform.poll_count();
    g.ply = 2;
    generate_moves(g);
    EXPECT_EQ(platform.poll_count(), polls + 1);
    EXPECT_EQ(g.move_count[2], 20);
  }
  EXPECT_FALSE(platform.keys_left());
  EXPECT_EQ(g.tick_sound, GetParam().tick_sound);
}

// The tick starts switched on: in "sqS" the s turns it off, q does nothing and S turns it on
// again.
INSTANTIATE_TEST_SUITE_P(Keys, KeyboardDuringGeneration,
                         ::testing::Values(KeyCase{"S", 0}, KeyCase{"Ss", 1}, KeyCase{"x", 1},
                                           KeyCase{"sqS", 1}, KeyCase{"1", 1}));

// Escape is not swallowed like other keys: it leaves generate_moves by ending the game, so callers
// get no finished list.
TEST(Generation, EscapeEndsTheGameFromInsideTheGeneration) {
  HeadlessPlatform platform({"", ""}, 1, *parse_key_script("{esc}"));
  Game g(platform);
  set_start_position(g);
  g.ply = 2;
  g.list_only = 1;
  EXPECT_EQ(testing::game_end_of([&] { generate_moves(g); }), GameEnd::escape);
}

}  // namespace
}  // namespace korvald
