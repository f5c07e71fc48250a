// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
// Mates in standard chess: the mate search against a plain look at every line, and the engine's
// move where the game's own choice would stalemate a won game.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backends/engine/engine_platform.h"
#include "game/chess_position.h"
#include "standard_chess/mate_search.h"
#include "standard_chess/thinking.h"

namespace korvald {
namespace {

ChessPosition from_fen(const std::string& fen) {
  ChessPosition position;
  EXPECT_FALSE(position.load_fen(fen)) << fen;
  return position;
}

ChessPosition after(ChessPosition position, const ChessMove& move) {
  position.play(move);
  return position;
}

// The plain look: every line played out on whole positions. The mating side promotes only to a
// queen, as the engine does; the defence may take any piece.
bool defender_lost(const ChessPosition& position, int attacker_moves);

bool attacker_mates(const ChessPosition& position, int moves) {
  for (const ChessMove& m : position.legal_moves())
    if ((m.promotion == EMPTY || m.promotion == QUEEN) &&
        defender_lost(after(position, m), moves - 1))
      return true;
  return false;
}

bool defender_lost(const ChessPosition& position, int attacker_moves) {
  const std::vector<ChessMove> moves = position.legal_moves();
  if (moves.empty()) return position.in_check();
  if (attacker_moves == 0) return false;
  for (const ChessMove& m : moves)
    if (!attacker_mates(after(position, m), attacker_moves)) return false;
  return true;
}

int plain_moves_to_mate(const ChessPosition& position, const ChessMove& move, int max_moves) {
  const ChessPosition next = after(position, move);
  for (int moves = 1; moves <= max_moves; ++moves)
    if (defender_lost(next, moves - 1)) return moves;
  return 0;
}

int plain_moves_to_be_mated(const ChessPosition& position, const ChessMove& move, int max_moves) {
  const ChessPosition next = after(position, move);
  for (int moves = 1; moves <= max_moves; ++moves)
    if (attacker_mates(next, moves)) return moves;
  return 0;
}

// ---- The mate search, move by move, against the plain look -------------------------------

struct MateCase {
  const char* name;
  const char* fen;
  int max_moves;
};

class MateSearchAgreesWithEveryLine : public ::testing::TestWithParam<MateCase> {};

TEST_P(MateSearchAgreesWithEveryLine, ForEveryMove) {
  const ChessPosition position = from_fen(GetParam().fen);
  MateSearch mates(position, [] { return true; });
  int mates_found = 0;
  for (const ChessMove& m : position.legal_moves()) {
    const int mating = plain_moves_to_mate(position, m, GetParam().max_moves);
    const int mated = plain_moves_to_be_mated(position, m, GetParam().max_moves);
    EXPECT_EQ(mates.moves_to_mate(m, GetParam().max_moves), mating) << coordinate_text(m);
    EXPECT_EQ(mates.moves_to_be_mated(m, GetParam().max_moves), mated) << coordinate_text(m);
    if (mating > 0 || mated > 0) ++mates_found;
  }
  EXPECT_GT(mates_found, 0) << "the fixture should hold a mate";
}

INSTANTIATE_TEST_SUITE_P(
    Positions, MateSearchAgreesWithEveryLine,
    ::testing::Values(
        // Mate in one beside a dozen stalemates.
        MateCase{"queen_mate_or_stalemate", "7k/8/5KQ1/8/8/8/8/8 w - - 0 1", 2},
        MateCase{"black_mates", "8/8/8/8/8/5kq1/8/7K b - - 0 1", 2},
        // Only a mate in two, and stalemates in one.
        MateCase{"mate_in_two", "8/2K2Q2/8/k7/8/8/8/8 w - - 0 1", 2},
        // Castling long mates, by the standard rule.
        MateCase{"castling_mates", "7n/8/8/8/2ppp3/2pkp3/8/R3K1N1 w Q - 0 1", 2},
        // Qf7 would mate next move, but for the knight promotion with check.
        MateCase{"knight_promotion_defends", "7k/8/4Q2P/8/8/8/1p1K4/8 w - - 0 1", 2},
        // The side to move has no mate, and one move walks into a mate on the back rank.
        MateCase{"walks_into_mate", "3r2k1/5ppp/8/8/8/8/5PPP/6K1 w - - 0 1", 2},
        // A set-up crowded with queens: 263 candidate moves for White, mates in one among them.
        MateCase{"crowded_queens", "knQQQQQQ/ppQ4Q/QQ5Q/Q6Q/Q6Q/Q6Q/Q6Q/QQQQQQQK w - - 0 1", 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MateSearch, AMateInOneIsAlwaysLookedForToItsEnd) {
  const ChessPosition position = from_fen("8/2K2Q2/8/k7/8/8/8/8 w - - 0 1");
  MateSearch mates(position, [] { return false; });
  const ChessMove mate_in_two = *position.find_move("f7b3");
  EXPECT_EQ(mates.mates_in(mate_in_two, 1), false);
  EXPECT_EQ(mates.moves_to_mate(mate_in_two, 2), std::nullopt) << "told to stop: abandoned";
  const ChessPosition one = from_fen("7k/8/5KQ1/8/8/8/8/8 w - - 0 1");
  MateSearch stopped(
      one, [] { return false; }, 0);
  EXPECT_EQ(stopped.moves_to_mate(*one.find_move("g6g7"), 3), 1);
}

// ---- The engine's move: the quickest mate, never the stalemate the game scores alike --------

struct WonGameCase {
  const char* name;
  const char* fen;
  int level;
  int mate_in;  // the quickest mate there is
};

class EnginePlaysTheQuickestMate : public ::testing::TestWithParam<WonGameCase> {};

TEST_P(EnginePlaysTheQuickestMate, WhateverTheDraws) {
  const WonGameCase& c = GetParam();
  const ChessPosition position = from_fen(c.fen);
  for (std::uint32_t seed = 1; seed <= 6; ++seed) {
    EnginePlatform platform(Files(KORVALD_DATA_DIR, KORVALD_DATA_DIR), seed);
    platform.arm(0);
    std::vector<LevelReport> reports;
    const ThinkingResult result = think(platform, position, Strength{c.level, 0}, {},
                                        [&](const LevelReport& r) { reports.push_back(r); });
    ASSERT_TRUE(result.move);
    const ChessMove move = *result.move;
    const ChessPosition next = after(position, move);
    EXPECT_NE(next.status(), PositionStatus::stalemate)
        << coordinate_text(move) << " seed " << seed;
    const int mate = plain_moves_to_mate(position, move, c.mate_in + 1);
    EXPECT_EQ(mate, c.mate_in) << coordinate_text(move) << " seed " << seed;
    // The last report names the move played and the mate.
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(coordinate_text(reports.back().best), coordinate_text(move)) << "seed " << seed;
    EXPECT_EQ(reports.back().mate, mate) << "seed " << seed;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Positions, EnginePlaysTheQuickestMate,
    ::testing::Values(
        // The game's three best are all king moves that stalemate; the mate lies outside them.
        WonGameCase{"mate_outside_the_best_three", "7k/8/5KQ1/8/8/8/8/8 w - - 0 1", 9, 1},
        WonGameCase{"at_level_1", "7k/8/5KQ1/8/8/8/8/8 w - - 0 1", 1, 1},
        WonGameCase{"black_mates", "8/8/8/8/8/5kq1/8/7K b - - 0 1", 9, 1},
        // The game plays Qc4, stalemate; Qb3 mates in two.
        WonGameCase{"mate_in_two_against_stalemate_in_one", "8/2K2Q2/8/k7/8/8/8/8 w - - 0 1", 9, 2},
        // The game plays Qc2, which keeps a mate in hand, and may do so until the game is drawn
        // by repetition; Rf8 mates.
        WonGameCase{"mate_now_not_later", "3k4/8/4KR2/8/8/8/8/2Q5 w - - 0 1", 9, 1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace korvald
