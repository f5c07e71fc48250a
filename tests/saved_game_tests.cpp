#include <gtest/gtest.h>

#include "game/saved_game.h"
#include "test_support.h"

namespace korvald {
namespace {

using testing::HeadlessGame;

// White to play move 3 at level 5 against the computer as Black, after 1. e4 e5 2. Nf3 Nc6.
TEST(SavedGame, WritesTheRecordInPrintZones) {
  State s;
  s.move_number = 3;
  s.level_depth = 4;
  s.level_odd = 1;
  s.black_is_computer = 1;
  s.side_to_move = WHITE;
  s.move_history[1][1] = 5254;
  s.move_history[2][1] = 5755;
  s.move_history[1][2] = 7163;
  s.move_history[2][2] = 2836;
  const std::string expected =
      " 3             4             1             0             0             1             1 \r\n"
      " 5254          5755 \r\n"
      " 7163          2836 \r\n"
      " 0 \r\n"
      "\"00:00:00\",\"00:00:00\"\r\n";
  EXPECT_EQ(saved_game_text(s), expected);
  EXPECT_EQ(expected.find("\r\n"), 87u);
}

TEST(SavedGame, BlackToMoveWritesBothEntriesOfTheLastLine) {
  State s;
  s.move_number = 1;
  s.side_to_move = BLACK;
  s.move_history[1][1] = 4244;
  s.white_clock = "00:00:12";
  s.black_clock = "00:03:00";
  EXPECT_EQ(
      saved_game_text(s),
      " 1             0             0             0             0             0             2 \r\n"
      " 4244          0 \r\n"
      "\"00:00:12\",\"00:03:00\"\r\n");
}

TEST(SavedGame, SavingAgainReplacesTheFile) {
  HeadlessGame h;
  Game& g = h.game;
  g.move_number = 1;
  save_game(g);
  g.move_number = 2;
  g.move_history[1][1] = 5254;
  g.move_history[2][1] = 5755;
  save_game(g);
  EXPECT_EQ(h.platform.files().read_saved(SAVED_GAME_FILE), saved_game_text(g));
}

TEST(SavedGame, BeyondTheRecordTheOldSaveIsKept) {
  HeadlessGame h;
  Game& g = h.game;
  g.move_number = 300;
  save_game(g);
  const auto first = h.platform.files().read_saved(SAVED_GAME_FILE);
  ASSERT_TRUE(first);
  g.move_number = 301;
  save_game(g);
  EXPECT_EQ(h.platform.files().read_saved(SAVED_GAME_FILE), first);
}

}  // namespace
}  // namespace korvald
