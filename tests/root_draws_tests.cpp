// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
// The draws of standard chess at the engine's root, on positions from its own games against
// Stockfish (bench/results/) where it drew by repetition or stalemated while far ahead.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "backends/engine/engine_platform.h"
#include "game/chess_position.h"
#include "standard_chess/root_draws.h"
#include "standard_chess/thinking.h"

namespace korvald {
namespace {

struct GameSoFar {
  ChessPosition position;
  std::vector<std::string> earlier;  // the positions before it, oldest first
};

GameSoFar replayed(const std::string& moves) {
  GameSoFar game;
  std::istringstream in(moves);
  for (std::string text; in >> text;) {
    const std::optional<ChessMove> move = game.position.find_move(text);
    EXPECT_TRUE(move) << text << " in " << game.position.fen();
    if (!move) break;
    game.earlier.push_back(repetition_key(game.position));
    game.position.play(*move);
  }
  return game;
}

bool among(const std::vector<RootScore>& draws, const ChessMove& move) {
  return std::any_of(draws.begin(), draws.end(),
                     [&](const RootScore& draw) { return draw.code == move.code; });
}

ThinkingResult engine_move(const GameSoFar& game, const Strength& strength,
                           const std::vector<std::string>& earlier, std::uint32_t seed) {
  EnginePlatform platform(Files(KORVALD_DATA_DIR, KORVALD_DATA_DIR), seed);
  platform.arm(0);
  ThinkingLimits limits;
  limits.earlier_positions = earlier;
  return think(platform, game.position, strength, limits, nullptr);
}

TEST(RootDraws, TellTheThirdRepetitionStalemateAndFiftyMoves) {
  // A knight's round trip twice: the second return to the start is its third occurrence.
  const GameSoFar twice = replayed("g1f3 g8f6 f3g1 f6g8 g1f3 g8f6 f3g1");
  const ChessMove back = *twice.position.find_move("f6g8");
  EXPECT_TRUE(among(root_draws(twice.position, twice.earlier, false), back));
  EXPECT_FALSE(among(root_draws(twice.position, {}, false), back));  // no game before it
  // One trip: only the other side's return would repeat a third time, and counts when ahead.
  const GameSoFar once = replayed("g1f3 g8f6 f3g1 f6g8 g1f3 g8f6");
  const ChessMove retreat = *once.position.find_move("f3g1");
  EXPECT_FALSE(among(root_draws(once.position, once.earlier, false), retreat));
  EXPECT_TRUE(among(root_draws(once.position, once.earlier, true), retreat));

  ChessPosition stalemating;
  ASSERT_FALSE(stalemating.load_fen("7k/8/5KQ1/8/8/8/8/8 w - - 0 1"));
  const std::vector<RootScore> draws = root_draws(stalemating, {}, false);
  EXPECT_TRUE(among(draws, *stalemating.find_move("g6f7")));   // stalemate
  EXPECT_FALSE(among(draws, *stalemating.find_move("g6g7")));  // mate

  ChessPosition fifty;
  ASSERT_FALSE(fifty.load_fen("7k/8/8/8/8/8/1R6/K7 w - - 99 80"));
  const std::vector<RootScore> quiet = root_draws(fifty, {}, false);
  EXPECT_TRUE(among(quiet, *fifty.find_move("b2c2")));
  ChessPosition mate_on_the_fiftieth;
  ASSERT_FALSE(mate_on_the_fiftieth.load_fen("7k/8/6K1/8/8/8/1R6/8 w - - 99 80"));
  EXPECT_FALSE(
      among(root_draws(mate_on_the_fiftieth, {}, false), *mate_on_the_fiftieth.find_move("b2b8")));
}

struct DrawnGame {
  const char* name;
  int level, deeper;
  // Whether a move that does not draw keeps the engine ahead; where every one of them loses by
  // its own search (a check to answer, a piece to lose), the draw is the best it has.
  bool plays_on;
  const char* played;  // the engine's move that drew, or let Stockfish draw at once
  const char* moves;   // the game up to it, from the start
};

void PrintTo(const DrawnGame& game, std::ostream* out) { *out << game.name; }

class DrawnWhileAhead : public ::testing::TestWithParam<DrawnGame> {};

// Where the engine drew while ahead it now plays on, whatever its random draws; where every
// other move loses by its own search, it takes the draw (or leaves it to the other side), and
// says so with a draw's score. The
// move it played in the game is one the rule knows as a draw.
TEST_P(DrawnWhileAhead, PlaysOnWhereItStaysAhead) {
  const DrawnGame& c = GetParam();
  const GameSoFar game = replayed(c.moves);
  const std::optional<ChessMove> played = game.position.find_move(c.played);
  ASSERT_TRUE(played);
  const std::vector<RootScore> draws = root_draws(game.position, game.earlier, true);
  EXPECT_TRUE(among(draws, *played)) << "the fixture shows no draw";
  for (const std::uint32_t seed : {1u, 2u}) {
    EnginePlatform platform(Files(KORVALD_DATA_DIR, KORVALD_DATA_DIR), seed);
    platform.arm(0);
    ThinkingLimits limits;
    limits.earlier_positions = game.earlier;
    int score = 0;
    const ThinkingResult result =
        think(platform, game.position, Strength{c.level, c.deeper}, limits,
              [&](const LevelReport& report) { score = report.score; });
    ASSERT_TRUE(result.move);
    EXPECT_EQ(among(draws, *result.move), !c.plays_on) << coordinate_text(*result.move);
    if (!c.plays_on) {
      EXPECT_LE(std::abs(score), 1) << "a draw, sure or for the other side to take";
    }
  }
}

// Earlier in the same games no root move drew: the game's own choice, the same with the game's
// history as without it, for the same random draws.
TEST_P(DrawnWhileAhead, ElsewhereTheGamesOwnChoice) {
  const DrawnGame& c = GetParam();
  std::istringstream in(c.moves);
  std::vector<std::string> moves;
  for (std::string text; in >> text;) moves.push_back(text);
  std::string earlier_moves;
  for (std::size_t i = 0; i + 12 < moves.size(); ++i) earlier_moves += moves[i] + " ";
  const GameSoFar game = replayed(earlier_moves);
  if (!root_draws(game.position, game.earlier, true).empty()) GTEST_SKIP() << "a draw in reach";
  const Strength strength{c.level, c.deeper};
  EXPECT_EQ(engine_move(game, strength, game.earlier, 3).move,
            engine_move(game, strength, {}, 3).move);
}

const DrawnGame DRAWN_GAMES[] = {
    // L9d0-stockfish-1350-03.pgn, game 5: d4d6, the engine's own score +1280.0
    {"level9_sf1350_03_game5", 9, 0, true, "d4d6",
     "d2d4 g8f6 g1f3 e7e6 c1g5 f8e7 g5f6 e7f6 e2e4 a7a6 e4e5 f6g5 f1d3 g5h6 b1c3 b7b5 "
     "b2b4 b8c6 d3e4 c8b7 a2a4 d8b8 a1b1 c6e7 e4b7 b8b7 a4b5 d7d6 b5a6 b7a6 e5d6 a6d6 "
     "f3e5 e8g8 h2h3 f7f6 e5f3 d6c6 b1b3 f8d8 e1g1 e6e5 f1e1 c6c4 d1e2 c4e2 e1e2 e5d4 "
     "e2e7 d4c3 g2g3 d8d1 g1g2 a8a7 b3c3 g7g6 c3c7 a7c7 e7c7 d1b1 c2c3 b1b2 h3h4 h6c1 "
     "g2f1 g6g5 c7c8 g8f7 f3e1 h7h6 c8c7 f7g6 e1d3 c1f4 g3f4 b2b1 f1g2 b1d1 c7d7 d1d2 "
     "d3e5 f6e5 d7d2 g5h4 f4e5 g6g5 d2d4 h4h3 g2h3 g5f5 f2f4 f5g6 b4b5 g6h5"},
    // L9d0-stockfish-1500-05.pgn, game 3: d6c7, the engine's own score +37.6
    {"level9_sf1500_05_game3", 9, 0, true, "d6c7",
     "d2d4 g8f6 g1f3 d7d5 b1c3 c8f5 c1f4 e7e6 c3b5 f8b4 c2c3 b4a5 d1a4 b8c6 f3e5 a7a6 "
     "e5c6 b7c6 b5c7 a5c7 a4c6 e8e7 f4c7 d8c8 c7d6 e7d8 d6c7 d8e7 c7d6 e7d8"},
    // L9d0-stockfish-1800-01.pgn, game 5: e2d3, the engine's own score +1280.0
    {"level9_sf1800_01_game5", 9, 0, false, "e2d3",
     "d2d4 b7b5 e2e4 a7a6 f1d3 c8b7 g1f3 e7e6 b1c3 g8f6 e4e5 f6d5 c3d5 e6d5 c1g5 d8c8 "
     "g5f4 b8c6 a2a4 c6d8 a4b5 d8e6 f4e3 f8e7 b5a6 b7a6 d3a6 a8a6 a1a6 c8a6 h2h4 e8g8 "
     "e1d2 a6a2 b2b3 a2a6 c2c3 c7c6 d1b1 f7f5 e3g5 f8a8 g5e7 e6f4 f3e1 a6e2 d2c1 a8a2 "
     "b1a2 e2a2 g2g3 f4e2 c1d1 e2c3 d1c1 a2b1 c1d2 c3e4 d2e3 b1b2 h1f1 f5f4 g3f4 b2d2 "
     "e3f3 d2d1 f3g2 d1g4 g2h2 h7h6 f4f5 g4f4 h2g2 g8f7 e7b4 f4g4 g2h1 f7g8 e1g2 g4f3 "
     "h1g1 f3f5 g2e3 f5f4 e3g2 f4f5 b4e1 f5f3 g2e3 c6c5 d4c5 g8h8 e5e6 d7e6 b3b4 d5d4 "
     "e3c4 h8g8 c4a5 f3g4 g1h2 g4f4 h2h3 f4f3 h3h2 f3e2 h2g1 g8h7 f2f3 e4f6 c5c6 f6e8 "
     "e1g3 e6e5 a5b7 d4d3 c6c7 e8c7 g3e1 d3d2 e1d2 e5e4 f1f2 e2d3 b7c5 d3d8 c5e4 c7e8 "
     "f2h2 d8d4 g1h1 d4a1 h1g2 a1e5 d2c3 e5f5 h2h3 f5f4 g2f2 h7g8 h4h5 g8h8 f2e2 f4f5 "
     "h3h2 e8d6 e4d6 f5f4 h2g2 f4d6 g2g7 d6d3"},
    // L9d0-stockfish-1350-02.pgn, game 1: d2d1, the engine's own score +40.04
    {"level9_sf1350_02_game1", 9, 0, true, "d2d1",
     "d2d4 g8f6 g1f3 a7a6 b1c3 d7d5 c1f4 e7e6 e2e3 b7b5 f1d3 c7c5 d4c5 f8c5 a2a3 b8c6 "
     "g2g3 c5e7 f3e5 c6e5 f4e5 h7h6 e5d4 d8c7 f2f4 e8g8 a3a4 b5a4 c3a4 f8d8 d4b6 c7d6 "
     "b6d8 d6d8 b2b3 e6e5 f4e5 f6g4 d3e2 d8a5 b3b4 a5b4 c2c3 b4e4 e2f3 e4g6 d1d5 g6g5 "
     "d5a8 g5e3 f3e2 e3f2 e1d2 e7g5 d2d1 g4e3 d1d2 e3f5 d2d1 g8h7 a8c8 f5e3 d1d2 e3g4 "
     "d2d1 g4e3 d1d2 e3f5"},
    // L9d0-stockfish-1650-02.pgn, game 2: h3a3, the engine's own score +1280.0
    {"level9_sf1650_02_game2", 9, 0, true, "h3a3",
     "c2c4 e7e5 g1f3 e5e4 f3d4 d7d5 d2d3 e4d3 c4d5 f8b4 c1d2 b4d2 b1d2 d8d5 e2e3 g8f6 "
     "d1b3 c7c5 a1c1 b8a6 d4b5 c8e6 b3d5 e6d5 f1d3 d5g2 h1g1 a8d8 g1g2 d8d3 b5a7 g7g6 "
     "e1e2 d3d8 d2c4 a6b4 a2a3 b4d5 c1d1 f6e4 e2e1 f7f5 f2f3 e4f6 a3a4 d8a8 a7b5 a8a4 "
     "d1c1 e8d7 g2d2 d7c6 b5d6 c6c7 h2h3 a4b4 e1f2 h8f8 f2g1 b7b5 c1a1 b5c4 d6f5 g6f5 "
     "a1a3 f8b8 a3a5 c7b6 a5a1 b8e8 e3e4 f5e4 d2d5 f6d5 b2b3 b4b3 f3e4 e8e4 g1f1 b3h3 "
     "a1a8 d5e3 f1f2 b6b7 a8a3 e3g4 f2g1 e4e1 g1g2"},
    // L7d0-stockfish-1350-04.pgn, game 4: d8d7, the engine's own score +32.28
    {"level7_sf1350_04_game4", 7, 0, true, "d8d7",
     "g1f3 d7d5 a2a3 g8f6 b2b4 c8g4 e2e3 g4f3 g2f3 e7e5 c2c4 a7a5 d1a4 c7c6 c4d5 f6d5 "
     "b4b5 f7f6 b5c6 b8c6 f1b5 e8f7 b5c4 f7e7 h2h4 d5b6 a4c2 a8c8 d2d3 g7g6 b1d2 g6g5 "
     "h4g5 f6g5 d2e4 b6c4 d3c4 e7e8 c2b3 b7b6 c4c5 f8c5 c1b2 c5e7 a1c1 d8c7 h1h6 e7c5 "
     "h6e6 e8f8 e4g5 c7g7 e6e5 g7g6 e5d5 h8g8 f3f4 h7h6 g5h3 c6e7 f4f5 g6g4 d5c5 b6c5 "
     "f5f6 g4h3 c1c5 g8g1 e1d2 c8c5 b2d4 c5f5 f6e7 f8e7 b3b7 e7e8 b7b8 e8d7 b8b7 d7e6 "
     "b7b6 e6d7 b6a7 d7d8 a7b6 d8d7 b6a7 d7d8 a7b6"},
    // L9d1-stockfish-1500-02.pgn, game 2: a7a8, the engine's own score +20.16
    {"level9_deeper1_sf1500_02_game2", 9, 1, true, "a7a8",
     "c2c4 g8f6 b1c3 e7e5 d2d3 f8b4 g2g3 b8c6 c1d2 d7d5 c4d5 f6d5 a1c1 c8e6 h2h4 f7f5 "
     "e2e3 d5c3 b2c3 b4a3 c1b1 e6d5 g1f3 e5e4 c3c4 e4f3 d1b3 d5c4 b3c4 d8d7 b1b7 a3d6 "
     "f1h3 g7g6 d3d4 c6d8 b7b3 d7c6 h3f1 e8e7 h4h5 g6h5 f1d3 c6c4 d3c4 d8e6 h1h4 a8f8 "
     "h4h5 e6g7 h5h6 f8f6 e3e4 f6h6 d2h6 g7e6 e4e5 e6d4 e5d6 e7d6 b3b2 h8e8 e1d2 a7a5 "
     "h6e3 c7c5 e3g5 d6c7 b2b1 a5a4 g5f6 c7d6 f6g7 d6c7 g7d4 c5d4 a2a3 f5f4 g3f4 e8f8 "
     "f4f5 f8f5 b1b4 f5h5 b4a4 h5h2 d2d3 h2f2 a4a7 c7c6 d3d4 h7h5 a7a6 c6c7 a6f6 h5h4 "
     "c4d3 f2a2 f6f3 a2a3 f3f1 a3a4 d4c5 a4g4 d3c4 g4g5 c5b4 g5g4 b4c3 c7d6 c4d3 g4g3 "
     "f1h1 h4h3 h1d1 d6c5 d1a1 h3h2 a1h1 g3h3 h1h2 h3h2 d3f5 c5b6 f5g6 b6a6 g6f5 a6a7 "
     "c3d4 a7b7 d4d5 b7a6 d5e4 a6b6 e4e5 b6a5 f5e4 a5a4 e5d5 a4b4 e4f3 b4a5 f3e4 a5a6 "
     "d5e6 a6b6 e6d6 b6a5 d6c5 a5a6 e4d3 a6b7 d3f1 b7a7 c5b5 a7b8 f1c4 b8a8 b5a4 a8b7 "
     "a4a3 b7a7 c4a2 h2h3 a3b2 h3h2 b2a3 h2h3 a3b4 a7a8 b4a4 a8a7 a2e6 h3g3 e6f5 a7a8 "
     "f5c2 a8a7 a4b5 a7a8 c2e4 a8a7 e4d5 a7b8 b5b6 g3e3 d5b7 e3b3 b6a5 b3b7 a5a6 b7e7 "
     "a6a5 b8a7 a5b5 a7a8 b5c6 a8a7 c6d5 a7b7 d5c5 b7a8 c5c6 a8b8 c6c5 b8a7 c5d5"},
    // L9d1-stockfish-1500-03.pgn, game 1: h8h7, the engine's own score +36.84
    {"level9_deeper1_sf1500_03_game1", 9, 1, true, "h8h7",
     "e2e4 e7e5 g1f3 b8c6 f1c4 f8c5 c2c3 c5b6 b2b4 d7d6 a2a4 a7a6 d1b3 d8d7 a4a5 d7g4 "
     "c4f7 e8f8 e1f1 b6a7 d2d3 g8f6 c1g5 c6d8 h2h3 g4d7 f7d5 h7h6 f3h4 f6d5 h4g6 f8e8 "
     "g6h8 h6g5 b3d5 d7e7 d5g8 e7f8 g8f8 e8f8 f2f3 c8d7 h3h4 g5h4 h1h4 d7e8 h4g4 g7g5 "
     "g4g5 a8c8 h8g6 e8g6 g5g6 d8c6 f1e2 c8e8 b1d2 c6b4 c3b4 c7c6 a1h1 c6c5 b4c5 f8f7 "
     "g6d6 e8e7 h1h7 f7e8 h7h8 e8f7 h8h7 f7e8 h7h8 e8f7"},
    // L9d1-stockfish-1500-03.pgn, game 5: h2g3, the engine's own score +34.64
    {"level9_deeper1_sf1500_03_game5", 9, 1, false, "h2g3",
     "d2d4 d7d5 c1f4 c7c5 d4c5 e7e6 f4b8 a8b8 d1d4 f8e7 d4g7 e7f6 g7g3 c8d7 c2c3 g8e7 "
     "g3f3 f6e5 f3h5 e7f5 g1f3 e5c7 g2g4 f5e7 b2b4 b8a8 e2e3 b7b6 c5b6 a7b6 f1d3 c7d6 "
     "f3e5 d6e5 h5e5 h8g8 d3h7 g8g4 h2h3 e7g6 e5g7 d8h4 g7g8 e8e7 g8a8 h4h7 a8b7 g4g5 "
     "b7b6 g6e5 b1d2 e5d3 e1e2 e6e5 a1f1 g5g6 b6b7 g6d6 f1b1 d5d4 d2e4 d4e3 e4d6 d3f4 "
     "e2f3 h7d3 d6c8 e7f8 f2e3 f4h3 b1f1 e5e4 f3g3 d3e3 g3h2 e3e2 h2g3 e2e3 g3h2 e3d3 "
     "c8a7 d3d6 h2g2 d6d2 g2g3 d2g5 g3h2 g5d2 h2g3 d2d6 g3h4 d6h6 h4g3 h6g7 g3h2 g7e5 "
     "h2g2 e5g7 g2h2 g7e5 h2g2 e5g5 g2h2 g5d2"},
    // L9d1-stockfish-1500-05.pgn, game 3: g8g7, the engine's own score +21.36
    {"level9_deeper1_sf1500_05_game3", 9, 1, false, "g8g7",
     "d2d4 d7d5 c1f4 c8f5 b1d2 g8f6 e2e3 c7c6 f2f3 h7h6 g2g4 f5h7 c2c3 c6c5 f1b5 b8d7 "
     "d4c5 e7e5 f4e5 f8c5 e5f6 d8f6 d2f1 e8c8 d1d5 f6b6 b5d7 d8d7 d5b3 b6f6 b3c4 d7c7 "
     "c4e2 c7d7 e2f2 f6b6 g1h3 h8d8 h3f4 g7g5 f4g2 c8b8 h2h3 a7a6 a1c1 b8a8 b2b4 c5b4 "
     "f1d2 b4c5 d2b3 c5a3 c1a1 b6b5 b3d4 d7d4 e3d4 d8e8 g2e3 a3b2 f2d2 b2a1 e1f2 b5b2 "
     "d2b2 a1b2 e3d5 e8h8 h1e1 h8d8 d5b6 a8b8 b6a4 b2c3 a4c3 d8d4 e1e8 b8a7 e8h8 h7g6 "
     "h8h6 d4d2 f2e1 d2d4 e1e2 d4f4 e2e3 f4b4 h6h8 b7b5 h8d8 b4b2 d8d7 a7b8 d7d8 b8b7 "
     "d8d7 b7c8 d7d2 g6c2 e3f2 c8c7 c3d5 c7b8 d5e3 b2a2 d2c2 a2a4 c2c5 f7f6 e3d5 b8b7 "
     "d5f6 b5b4 c5g5 b4b3 f6e4 a4e4 f3e4 b3b2 g5g7 b7b6 g7g8 b6b7 g8g7 b7b8 g7g8 b8c7 "
     "g8g7 c7c8 g7g8 c8c7 g8g7 c7b8 g7g8 b8b7"},
    // L9d1-stockfish-1800-01.pgn, game 1: e2d3, the engine's own score +1280.0
    {"level9_deeper1_sf1800_01_game1", 9, 1, true, "e2d3",
     "d2d4 b7b5 e2e4 b5b4 f1d3 c8b7 g1f3 g8f6 d1e2 c7c5 e4e5 f6g8 d3e4 d8c8 d4c5 e7e6 "
     "e4b7 c8b7 c1e3 g8e7 b1d2 e7f5 g2g4 f5h4 h1g1 h4f3 e2f3 b7f3 d2f3 a7a5 f3d2 h7h5 "
     "h2h4 b8c6 d2c4 f8e7 g4g5 a5a4 a1d1 c6a5 c4b6 a8a7 a2a3 b4a3 b2a3 a7c7 d1b1 e8g8 "
     "b1b4 a5b7 b6a4 f8a8 b4e4 a8a6 e4b4 a6a5 e1f1 g7g6 f1e2 b7d8 b4e4 d8c6 f2f4 e7f8 "
     "g1d1 c7a7 a4b6 a5a3 d1d7 a7d7 b6d7 a3a6 d7b6 a6a3 b6d7 g8g7 d7b6 f8e7 e4c4 c6a5 "
     "c4a4 a3e3 e2e3 e7c5 e3d3 c5b6 c2c3 g7f8 a4a2 f8e7 a2b2 b6d8 b2b8 e7d7 b8b2 d8c7 "
     "b2d2 d7c6 d2e2 c6d7 e2d2 d7c6 d2a2 c6b7 a2b2 b7c6 d3d4 c7d8 d4d3 d8b6 b2a2 c6b7 "
     "a2b2 a5c6 b2b1 c6e7 c3c4 b7c7 b1a1 c7b7 a1b1 b7c7 b1a1 e7c6 d3e4 b6f2 a1h1 c7b6 "
     "e4f3 f2d4 h1b1 b6a6 b1d1 d4c5 d1a1 a6b7 a1c1 b7b6 c1d1 c6e7 d1b1 b6c7 b1e1 e7f5 "
     "e1h1 c7b6 h1b1 b6a6 f3e2 a6a7 b1d1 c5d4 e2d3 d4f2 d3e4 a7b6 d1d7 f5g3 e4f3 b6c6 "
     "d7d8 c6c7 d8d1 f2b6 f3g3 b6a7 g3f3 a7c5 d1b1 c5d4 b1d1 d4b2 f3e2 c7b6 d1b1 b6c5 "
     "b1b2 c5d4 b2b7 d4c4 b7f7 c4d4 f7c7 d4d5"},
    // L9d1-stockfish-1800-06.pgn, game 3: g1h1, the engine's own score +18.2
    {"level9_deeper1_sf1800_06_game3", 9, 1, false, "g1h1",
     "d2d4 b7b6 b1c3 d7d5 c1f4 g8f6 e2e3 a7a6 f1d3 b8d7 g1f3 c7c5 f3e5 c8b7 a1b1 e7e6 "
     "f4g5 d8c7 f2f4 c5c4 d3e2 f8d6 g2g4 d6b4 e5d7 f6d7 a2a3 f7f6 a3b4 c7d6 g5h4 d6b4 "
     "e1g1 e8g8 c3a2 b4e7 h2h3 b6b5 b1c1 h7h6 h4e1 f6f5 e1b4 e7h4 b4f8 h4g3 g1h1 g3h3 "
     "h1g1 h3g3 g1h1 g3h3 h1g1 h3g3"},
};

INSTANTIATE_TEST_SUITE_P(Games, DrawnWhileAhead, ::testing::ValuesIn(DRAWN_GAMES),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace korvald
