// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "rules/attacks.h"
#include "test_support.h"

namespace korvald {
namespace {

struct AttackCase {
  const char* name;
  const char* pieces;
  const char* probe;  // the square examined
  Side attackers;     // whose pieces are counted
  int count;
  int least;  // least_white_attacker or least_black_attacker
};

class AttackCount : public ::testing::TestWithParam<AttackCase> {};

TEST_P(AttackCount, CountsAttackersAndTheLeastOfThem) {
  const AttackCase& c = GetParam();
  State s;
  s.ply = 3;  // any layer: the tests look only at layer ply
  testing::place(s, s.ply, c.pieces);
  s.probe_file = static_cast<i16>(c.probe[0] - 'a' + 1);
  s.probe_rank = static_cast<i16>(c.probe[1] - '0');
  s.least_white_attacker = 99;
  s.least_black_attacker = 99;
  if (c.attackers == WHITE) {
    count_white_attackers(s);
    EXPECT_EQ(s.least_white_attacker, c.least);
    EXPECT_EQ(s.least_black_attacker, 99) << "the other colour's result must stay";
  } else {
    count_black_attackers(s);
    EXPECT_EQ(s.least_black_attacker, c.least);
    EXPECT_EQ(s.least_white_attacker, 99) << "the other colour's result must stay";
  }
  EXPECT_EQ(s.attacker_count, c.count);

  // The compact board counts alike, square by square, in its map of all squares and from its sets
  // of struck squares.
  const CompactBoard b = testing::compact_board_of(s, s.ply);
  const bool white = c.attackers == WHITE;
  const AttackTally tally = count_attackers(b, white, s.probe_file, s.probe_rank);
  AttackMap white_map, black_map;
  map_attackers(b, white_map, black_map);
  const AttackTally& mapped =
      (white ? white_map : black_map)[square_index(s.probe_file, s.probe_rank)];
  const AttackTally by_bits =
      count_attackers(b, struck_squares(b), white, square_index(s.probe_file, s.probe_rank));
  EXPECT_EQ(
      white ? least_attacker(struck_squares(b), white, square_index(s.probe_file, s.probe_rank))
            : -least_attacker(struck_squares(b), white, square_index(s.probe_file, s.probe_rank)),
      c.least);
  for (const AttackTally& t : {tally, mapped, by_bits}) {
    EXPECT_EQ(t.count, c.count);
    EXPECT_EQ(white ? t.least_kind : -t.least_kind, c.least);
  }
}

constexpr AttackCase ATTACK_CASES[] = {
    {"EmptyBoardWhite", "", "d4", WHITE, 0, 7},
    {"EmptyBoardBlack", "", "d4", BLACK, 0, -7},
    {"WhitePawnRight", "Pd3", "e4", WHITE, 1, 1},
    {"WhitePawnLeft", "Pd3", "c4", WHITE, 1, 1},
    {"WhitePawnNotAhead", "Pd3", "d4", WHITE, 0, 7},
    {"WhitePawnNotBackward", "Pd3", "e2", WHITE, 0, 7},
    {"BlackPawnDownward", "pd6", "e5", BLACK, 1, -1},
    {"BlackPawnNotBackward", "pd6", "e7", BLACK, 0, -7},
    {"RookQueenBattery", "Ra1 Qa2", "a5", WHITE, 2, 4},
    {"EnemyPieceBlocksFile", "Ra1 Qa2 pa3", "a5", WHITE, 0, 7},
    {"RookBehindAdjacentKing", "Ke4 Re2", "e5", WHITE, 2, 4},
    // The least attacker stands behind the front one.
    {"BishopBehindQueen", "Qc3 Ba1", "e5", WHITE, 2, 3},
    {"BishopBehindAdjacentKing", "Kd4 Bb2", "e5", WHITE, 2, 3},
    {"BlackRookBehindQueen", "qe8 re7 Rd2", "e2", BLACK, 2, -4},
    {"KingTwoAwayBlocksRook", "Ke3 Re2", "e5", WHITE, 0, 7},
    {"KnightAndFarQueen", "Nb1 Qh8", "c3", WHITE, 2, 2},
    {"BishopBehindPawn", "Pd3 Bc2", "e4", WHITE, 2, 1},
    {"PawnAboveBlocksBishop", "Pe5 Bf6", "d4", WHITE, 0, 7},
    {"PawnTwoAwayBlocks", "Pc2", "e4", WHITE, 0, 7},
    {"OwnKnightBlocksBishop", "Bc1 Nd2", "e3", WHITE, 0, 7},
    {"RookOnDiagonalBlocks", "Rd2 Qc1", "e3", WHITE, 0, 7},
    {"BishopOnFileBlocks", "Bd2 Qd1", "d4", WHITE, 0, 7},
    {"KingOnlyNextDoor", "Kc3", "e5", WHITE, 0, 7},
    {"KingDiagonallyAdjacent", "Kd4", "e5", WHITE, 1, 6},
    {"BlackBishopBehindPawn", "pe5 bf6", "d4", BLACK, 2, -1},
    {"BlackKingRookBattery", "ke5 re7", "e4", BLACK, 2, -4},
    {"BlackPawnAndRankQueen", "pd5 qh4", "e4", BLACK, 2, -1},
    {"BlackKnightsAndQueen", "nb5 nf5 qa7", "d4", BLACK, 3, -2},
    {"CornerA1", "Qb2 Nb3 Rh1 Ba8", "a1", WHITE, 3, 2},
    {"CornerH8Black", "qa1 nf7 ra8 rh1", "h8", BLACK, 4, -2},
    {"AllDirectionsWhite", "Nc2 Nb5 Qa1 Bh8 Ra4 Rh4 Qd8 Pc3 Ke5", "d4", WHITE, 9, 1},
    {"WhitePiecesDoNotCountForBlack", "Qd1 Rd8 Nc2", "d4", BLACK, 0, -7},
};

INSTANTIATE_TEST_SUITE_P(Cases, AttackCount, ::testing::ValuesIn(ATTACK_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// Every probe square, the board edges and corners included, on a full board: only squares on
// the board are looked at (the table bounds checks fire otherwise) and the board is unchanged.
TEST(AttackCount, SweepsEverySquareWithoutTouchingTheBoard) {
  State s;
  s.ply = 1;
  testing::place(s, 1,
                 "Ra1 Nb1 Bc1 Qd1 Ke1 Bf1 Ng1 Rh1 Pa2 Pb2 Pc2 Pd2 Pe2 Pf2 Pg2 Ph2 "
                 "ra8 nb8 bc8 qd8 ke8 bf8 ng8 rh8 pa7 pb7 pc7 pd7 pe7 pf7 pg7 ph7");
  const BoardLayer before = s.board[1];
  for (int file = 1; file <= 8; ++file) {
    for (int rank = 1; rank <= 8; ++rank) {
      s.probe_file = static_cast<i16>(file);
      s.probe_rank = static_cast<i16>(rank);
      count_white_attackers(s);
      const int white = s.attacker_count;
      count_black_attackers(s);
      const int black = s.attacker_count;
      // Rank 3 is covered by White's pawns and pieces only, rank 6 by Black's only.
      if (rank == 3) {
        EXPECT_GT(white, 0) << file;
        EXPECT_EQ(black, 0) << file;
      }
      if (rank == 6) {
        EXPECT_EQ(white, 0) << file;
        EXPECT_GT(black, 0) << file;
      }
    }
  }
  EXPECT_EQ(s.board[1], before);
}

// Every square's count is the same every way: the game's count on its layer, the compact board
// square by square, its map of all squares at once, and its sets of struck squares with the count
// walked from piece to piece.
void expect_all_ways_agree(State s, const std::string& what) {
  s.ply = 1;
  const CompactBoard b = testing::compact_board_of(s, 1);
  AttackMap white_map, black_map;
  map_attackers(b, white_map, black_map);
  const StruckSquares struck = struck_squares(b);
  for (int square = 0; square < 64; ++square) {
    s.probe_file = static_cast<i16>(square_file(square));
    s.probe_rank = static_cast<i16>(square_rank(square));
    count_white_attackers(s);
    const AttackTally white{s.attacker_count, s.least_white_attacker};
    count_black_attackers(s);
    const AttackTally black{s.attacker_count, -s.least_black_attacker};
    for (const bool by_white : {true, false}) {
      const AttackTally& game = by_white ? white : black;
      const AttackTally& mapped = (by_white ? white_map : black_map)[square];
      const AttackTally counted = count_attackers(b, by_white, s.probe_file, s.probe_rank);
      const AttackTally by_bits = count_attackers(b, struck, by_white, square);
      ASSERT_EQ((struck.struck[by_white] >> square) & 1, game.count > 0 ? 1u : 0u)
          << what << " square " << square;
      ASSERT_EQ(least_attacker(struck, by_white, square), game.least_kind)
          << what << " square " << square;
      for (const AttackTally& t : {mapped, counted, by_bits}) {
        ASSERT_EQ(t.count, game.count) << what << " square " << square;
        ASSERT_EQ(t.least_kind, game.least_kind) << what << " square " << square;
      }
    }
  }
}

TEST(AttackCount, AllWaysAgreeOnEverySquare) {
  for (const testing::Sample& sample : testing::random_game_positions(60, 77u, 10, 120))
    expect_all_ways_agree(sample.position, sample.moves);
}

// Crowded boards: batteries everywhere, and kings and pawns in front of sliders.
TEST(AttackCount, AllWaysAgreeOnCrowdedBoards) {
  testing::Lcg random{31u};
  for (int trial = 0; trial < 120; ++trial) {
    const State s = testing::crowded_set_up(random, trial % 6);
    expect_all_ways_agree(s, testing::placement_of(s.board[1]));
  }
}

}  // namespace
}  // namespace korvald
