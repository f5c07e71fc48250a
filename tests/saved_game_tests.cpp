#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "display/board_drawing.h"
#include "game/saved_game.h"
#include "game/turn_loop.h"
#include "moves/move_entry.h"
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
  // The header begins with the move number and ends with the side to move. Each later line is one
  // move, White's code before Black's; at White's turn the last line holds a single 0, for the
  // move not yet made.
  const std::string expected =
      " 3             4             1             0             0             1             1 \r\n"
      " 5254          5755 \r\n"
      " 7163          2836 \r\n"
      " 0 \r\n"
      "\"00:00:00\",\"00:00:00\"\r\n";
  EXPECT_EQ(saved_game_text(s), expected);
  // Print zones are 14 columns wide: six of them fill 84, and the last number with its blank on
  // either side takes 3, so the line ends at 87.
  EXPECT_EQ(expected.find("\r\n"), 87u);
}

// At Black's turn White's move of the same number is already known, so the last line carries it
// and a 0 for Black's. The header then ends in 2, the value of BLACK.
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
  // The two saves differ in move number and moves, so equality with the present game's text leaves
  // no room for remains of the first.
  EXPECT_EQ(h.platform.files().read_saved(SAVED_GAME_FILE), saved_game_text(g));
}

TEST(SavedGame, BeyondTheRecordTheOldSaveIsKept) {
  HeadlessGame h;
  Game& g = h.game;
  // 300 is the last move number that can be saved, so this save has to succeed; the one at 301
  // must then leave its text untouched.
  g.move_number = 300;
  save_game(g);
  const auto first = h.platform.files().read_saved(SAVED_GAME_FILE);
  ASSERT_TRUE(first);
  g.move_number = 301;
  save_game(g);
  EXPECT_EQ(h.platform.files().read_saved(SAVED_GAME_FILE), first);
}

// Where a save cannot go, and what the player is told.
enum class SaveTrouble { PAST_THE_RECORD, FOLDER_IS_A_FILE, SAVE_IS_A_FOLDER };

struct FailedSaveCase {
  // Becomes part of the test's name, where googletest accepts only letters, digits and
  // underscores.
  const char* name;
  SaveTrouble trouble;
  const char* note;
};

class FailedSave : public ::testing::TestWithParam<FailedSaveCase> {
 protected:
  // A person to move at White's turn presses M (and then, when asked, one more key).
  HeadlessGame& press_m(const std::string& more_keys) {
    const std::filesystem::path dir = testing::fresh_temp_dir("failed-save");
    std::filesystem::path save_dir = dir;
    // Well within the record, so that in the two folder cases only the destination can make the
    // save fail.
    int move_number = 5;
    switch (GetParam().trouble) {
      case SaveTrouble::PAST_THE_RECORD:
        std::ofstream(dir / SAVED_GAME_FILE) << "previous";
        move_number = HISTORY_CAPACITY + 1;
        break;
      case SaveTrouble::FOLDER_IS_A_FILE:  // as when XDG_DATA_HOME names a file
        std::ofstream(dir / "data-home") << "not a folder";
        save_dir = dir / "data-home" / "korvald";
        break;
      case SaveTrouble::SAVE_IS_A_FOLDER:
        // A folder already holds the save's own name, and a file cannot take its place.
        std::filesystem::create_directory(dir / SAVED_GAME_FILE);
        break;
    }
    saved_in_ = dir;
    game_ = std::make_unique<HeadlessGame>("{wait 4}m" + more_keys, 5489, save_dir);
    Game& g = game_->game;
    new_game_board(g);
    g.move_number = static_cast<i16>(move_number);
    g.side_to_move = WHITE;
    // The game belongs to the fixture and outlives the exception, so its screen can still be read
    // afterwards.
    EXPECT_THROW(enter_move(g, TURN_COMMANDS), ProgramClosed);
    return *game_;
  }
  std::filesystem::path saved_in_;
  // Built in press_m, because the keys and the folder must be known at construction; null until
  // then. The reference press_m returns is good for as long as the fixture lives.
  std::unique_ptr<HeadlessGame> game_;
};

TEST_P(FailedSave, TellsThePlayerBelowTheBoardAndKeepsThePreviousFile) {
  HeadlessGame& h = press_m("");
  std::string expected = std::string(" ") + GetParam().note;
  // Padding to the full width makes the comparison cover the rest of the row, so leftover text
  // after the note fails too.
  expected.resize(Screen::COLUMNS, ' ');
  EXPECT_EQ(h.row(24), expected);
  // Only this case starts with a readable earlier file; in the others the save's path is blocked
  // by a file or a folder.
  if (GetParam().trouble == SaveTrouble::PAST_THE_RECORD) {
    std::ifstream in(saved_in_ / SAVED_GAME_FILE);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "previous");
  }
}

TEST_P(FailedSave, TheNoteGoesAwayAtTheNextKey) {
  HeadlessGame& h = press_m("{wait 1}e");
  EXPECT_EQ(h.row(24), std::string(Screen::COLUMNS, ' '));
  // Index 17 is column 18. The typed e shows there as a capital, so the key that removes the note
  // also counts as input.
  EXPECT_EQ(h.row(22).substr(17, 1), "E");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FailedSave,
    ::testing::Values(FailedSaveCase{"past_the_record", SaveTrouble::PAST_THE_RECORD,
                                     "Game not saved: past move 300"},
                      FailedSaveCase{"folder_is_a_file", SaveTrouble::FOLDER_IS_A_FILE,
                                     "Game not saved: Not a directory"},
                      FailedSaveCase{"save_is_a_folder", SaveTrouble::SAVE_IS_A_FOLDER,
                                     "Game not saved: Is a directory"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SavedGame, ASuccessfulSaveSaysNothing) {
  HeadlessGame h("{wait 4}m");
  Game& g = h.game;
  new_game_board(g);
  g.move_number = 1;
  EXPECT_THROW(enter_move(g, TURN_COMMANDS), ProgramClosed);
  EXPECT_TRUE(h.platform.files().read_saved(SAVED_GAME_FILE));
  // Failure notes appear in this same row, so a blank row is how a successful save looks to the
  // player.
  EXPECT_EQ(h.row(24), std::string(Screen::COLUMNS, ' '));
}

}  // namespace
}  // namespace korvald
