// The program from its start: title, menu, questions, set-up and resuming, on the headless keys.

#include <gtest/gtest.h>

#include <sstream>

#include "game/position_setup.h"
#include "game/saved_game.h"
#include "game/turn_loop.h"
#include "test_support.h"

namespace korvald {
namespace {

using testing::fresh_temp_dir;

// KEYS_RAN_OUT means the program was still running, waiting or thinking, when the script gave out.
// END means program_start returned by itself. Tests use the difference to prove that an answer
// such as "n" was really taken.
enum class Ending { KEYS_RAN_OUT, END };

// One whole run of the program on scripted keys. The run takes place inside the constructor, so a
// test only inspects the screen and the game that it left behind.
struct Session : testing::HeadlessGame {
  // The default folder is made anew at each call, so two sessions share a saved game only when a
  // test passes both the same save_dir. The seed is fixed, which makes runs with equal keys
  // repeatable.
  explicit Session(const std::string& keys, std::filesystem::path save_dir = fresh_temp_dir("menu"),
                   const State* given_position = nullptr)
      : HeadlessGame(keys, 5489, std::move(save_dir)) {
    // Running out of keys is a normal way to stop, so ProgramClosed is swallowed and ending keeps
    // its initial value. Another exception would still escape and fail the test.
    try {
      program_start(game, given_position);
      ending = Ending::END;
    } catch (const ProgramClosed&) {
    }
  }
  bool shows(int row, const std::string& text) {
    // The parameter hides the member function of the same name, hence this->. The text may stand
    // in any column of the row.
    return this->row(row).find(text) != std::string::npos;
  }
  // Turns a square name into board indices on layer 1, rank before file: "d8" reads
  // board[1][8][4]. White pieces are positive and Black pieces negative. The name is not checked,
  // so it must be a1 to h8 in lower case.
  int at(const char* square) { return game.board[1][square[1] - '0'][square[0] - 'a' + 1]; }
  Ending ending = Ending::KEYS_RAN_OUT;
};

const std::string PROMPT = ">GAME OVER<   Like another? (Y or N)";

TEST(StartMenu, ShowsTheMenuAndIgnoresOtherKeys) {
  Session r("07a{wait 1}");
  EXPECT_TRUE(r.shows(1, "START MENU"));
  EXPECT_TRUE(r.shows(9, "5    Set up a position"));
}

TEST(StartMenu, TwoPersonsGoStraightToTheBoardAtLevelFour) {
  Session r("4{wait 5}");
  EXPECT_TRUE(r.shows(2, "LEVEL"));
  // The row string counts from 0 and screen columns from 1, so substr(36, 3) is columns 37 to 39.
  // The blanks around the digit are part of the check.
  EXPECT_EQ(r.row(3).substr(36, 3), " 4 ");
  EXPECT_EQ(r.game.white_is_computer, 0);
  EXPECT_EQ(r.game.black_is_computer, 0);
  EXPECT_EQ(r.game.monitor_choice, 0);
  EXPECT_TRUE(r.shows(23, "WHITE'S MOVE"));
}

struct SidesCase {
  const char* keys;
  int white_is_computer, black_is_computer, monitor_choice, level_depth, level_odd;
  const char* level_shown;
};

// Each case is one complete path through the menu, the monitor question and the level question.
class MenuSides : public ::testing::TestWithParam<SidesCase> {};

TEST_P(MenuSides, AskMonitorAndLevelWhenTheComputerPlays) {
  const SidesCase c = GetParam();
  Session r(c.keys);
  EXPECT_EQ(r.game.white_is_computer, c.white_is_computer);
  EXPECT_EQ(r.game.black_is_computer, c.black_is_computer);
  EXPECT_EQ(r.game.monitor_choice, c.monitor_choice);
  EXPECT_EQ(r.game.level_depth, c.level_depth);
  EXPECT_EQ(r.game.level_odd, c.level_odd);
  EXPECT_EQ(r.row(3).substr(36, 3), c.level_shown);
}

// In the first case "1" picks the computer as Black, "x3" is ignored, "1" answers the monitor
// question, "y." is ignored and "0" is the level. The three cases fit a depth of level / 2 + 2 in
// whole numbers, with level_odd as the remainder: level 9 gives 6 and 1, level 5 gives 4 and 1.
INSTANTIATE_TEST_SUITE_P(
    Keys, MenuSides,
    ::testing::Values(
        // Letters and other digits are ignored at the monitor and the level questions.
        SidesCase{"1x31y.0{wait 5}", 0, 1, 0, 2, 0, " 0 "},
        SidesCase{"22b9{wait 5}", 1, 0, 1, 6, 1, " 9 "},
        SidesCase{"315{wait 1}", 1, 1, 0, 4, 1, " 5 "}));

TEST(StartMenu, EscapeAtEachWaitShowsThePromptOverTheScreen) {
  // Each script gets one question further before the escape. The title on row 1 must survive,
  // because the prompt is written over the screen without clearing it, and the "n" must then end
  // the program.
  const std::pair<const char*, const char*> cases[] = {
      {"{esc}n", "START MENU"}, {"1{esc}n", "YOUR MONITOR"}, {"11{esc}n", "PLAYING LEVEL"}};
  for (const auto& [keys, title] : cases) {
    Session r(keys);
    EXPECT_EQ(r.ending, Ending::END) << keys;
    EXPECT_TRUE(r.shows(22, PROMPT)) << keys;
    EXPECT_TRUE(r.shows(1, title)) << keys;
  }
}

TEST(StartMenu, AnswerYesStartsAgainFromTheTitle) {
  Session r("{esc}y{wait 1}");
  // After "y" the program is waiting at the menu again, so the run stops for want of keys and does
  // not end by itself. The missing prompt shows that the screen was drawn afresh.
  EXPECT_EQ(r.ending, Ending::KEYS_RAN_OUT);
  EXPECT_TRUE(r.shows(1, "START MENU"));
  EXPECT_FALSE(r.shows(22, PROMPT));
}

// Set-up answers for every square, file by file from A1: the named squares get their piece.
std::string set_up_keys(std::initializer_list<std::pair<const char*, const char*>> pieces) {
  // The "5" picks the set-up in the menu. The result stops after the last square, so a caller
  // appends the answers to the questions that follow.
  std::string keys = "5";
  // The file is the outer loop because the program asks a1, a2 and so on to a8 before b1. Another
  // order would put the pieces on the wrong squares.
  for (char file = 'a'; file <= 'h'; ++file)
    for (char rank = '1'; rank <= '8'; ++rank) {
      // A blank leaves the square empty, and a piece takes two keys, colour then kind. A king on
      // a1 alone gives "5wk" followed by 63 blanks. If a square is named twice, the later pair
      // wins.
      std::string answer = " ";
      for (const auto& [square, piece] : pieces)
        if (square[0] == file && square[1] == rank) answer = piece;
      keys += answer;
    }
  return keys;
}

// A position given whole skips the title and the squares and asks the set-up's last questions;
// the game then looks and plays as after the same set-up by keys.
TEST(PositionFromFen, LooksAndPlaysAsTheSameSetUpByKeys) {
  State position;
  testing::set_fen(position, "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1");
  const std::string by_keys = set_up_keys({{"d1", "wr"},
                                           {"g1", "wk"},
                                           {"f2", "wp"},
                                           {"g2", "wp"},
                                           {"h2", "wp"},
                                           {"g8", "bk"},
                                           {"f7", "bp"},
                                           {"g7", "bp"},
                                           {"h7", "bp"}});
  // Stopped once the board is drawn, then after the computer's move (the back-rank mate).
  for (const char* ending : {"w0", "w0{wait 5}"}) {
    // Both runs get the same final answers, "w" for the computer's side and "0" for the level.
    // Only the keyed run passes through the menu and the 64 squares.
    Session keyed(by_keys + ending, fresh_temp_dir("keyed"));
    Session given(ending, fresh_temp_dir("given"), &position);
    EXPECT_EQ(given.game.board[1], keyed.game.board[1]) << ending;
    // Comparing every pixel also catches differences in the texts and clocks around the board,
    // which the board comparison cannot see.
    EXPECT_TRUE(std::equal(given.screen().pixel_data(),
                           given.screen().pixel_data() + Screen::WIDTH * Screen::HEIGHT,
                           keyed.screen().pixel_data()))
        << ending;
    EXPECT_EQ(given.game.position_set_up, 1);
  }
  Session mated("w0{wait 5}", fresh_temp_dir("given"), &position);
  // The rook goes from d1 to d8, where the king on g8 is shut in by its own pawns. A positive ROOK
  // is White's, and the prompt then shows that the mate ended the game.
  EXPECT_EQ(mated.at("d8"), ROOK);
  EXPECT_TRUE(mated.shows(22, PROMPT));
}

// The tones of a run, each as its pitch and length, without the moment it began.
std::string tones_heard(const testing::HeadlessGame& run) {
  std::string heard;
  std::istringstream log(run.platform.tone_log());
  std::string start, pitch, length;
  while (log >> start >> pitch >> length) heard += pitch + " " + length + "\n";
  return heard;
}

// The same seed and answers give the same random stream to the last draw: the board's tones, the
// computer's ties and whatever is drawn after them, as if the menu key 5 had been typed.
TEST(PositionFromFen, DrawsFromTheRandomStreamAsTheSetUpByKeys) {
  struct Given {
    const char* fen;
    std::initializer_list<std::pair<const char*, const char*>> pieces;
  };
  const Given cases[] = {
      // Kings off their squares: a set-up by keys keeps castling rights that "-" takes away.
      {"3k4/8/8/8/8/8/8/R2K4 w - - 0 1", {{"a1", "wr"}, {"d1", "wk"}, {"d8", "bk"}}},
      {"4k3/pppppppp/8/8/8/8/8/4K3 b - - 0 1",
       {{"e1", "wk"},
        {"a7", "bp"},
        {"b7", "bp"},
        {"c7", "bp"},
        {"d7", "bp"},
        {"e7", "bp"},
        {"f7", "bp"},
        {"g7", "bp"},
        {"h7", "bp"},
        {"e8", "bk"}}},
  };
  for (const Given& c : cases) {
    State position;
    testing::set_fen(position, c.fen);
    const std::string answers =
        std::string(position.side_to_move == WHITE ? "w" : "b") + "0{wait 6}";
    for (std::uint32_t seed = 1; seed <= 6; ++seed) {
      testing::HeadlessGame keyed(set_up_keys(c.pieces) + answers, seed, fresh_temp_dir("keyed"));
      testing::HeadlessGame given(answers, seed, fresh_temp_dir("given"));
      for (auto* run : {&keyed, &given}) {
        try {
          program_start(run->game, run == &given ? &position : nullptr);
        } catch (const ProgramClosed&) {
        }
      }
      EXPECT_EQ(tones_heard(given), tones_heard(keyed)) << c.fen << " seed " << seed;
      EXPECT_EQ(given.game.move_history, keyed.game.move_history) << c.fen << " seed " << seed;
      EXPECT_EQ(given.platform.random(), keyed.platform.random()) << c.fen << " seed " << seed;
    }
  }
}

TEST(PositionFromFen, CastlingAsTheFenSaysAndTheSetUpsRefusal) {
  State position;
  testing::set_fen(position, "r3k2r/8/8/8/8/8/8/R3K2R b Kq - 0 1");
  // Keep this wait short: a king or rook move by the computer could itself change the flags
  // checked below.
  Session given("b0{wait 0.01}", fresh_temp_dir("given"), &position);
  // The flags record rights that are lost, so they are the reverse of the FEN letters: "Kq" leaves
  // 0 for White's kingside and Black's queenside, and 1 for the other two.
  EXPECT_EQ(given.game.white_kingside_castle_lost[1], 0);
  EXPECT_EQ(given.game.white_queenside_castle_lost[1], 1);
  EXPECT_EQ(given.game.black_kingside_castle_lost[1], 1);
  EXPECT_EQ(given.game.black_queenside_castle_lost[1], 0);

  // The computer's side moves first; the other side must not stand in check, as in a set-up.
  testing::set_fen(position, "4k3/8/8/8/8/8/8/4K2r w - - 0 1");
  // The FEN gives White the move, but "b" makes the computer Black and lets it move first, while
  // the rook on h1 checks the king on e1. The refusal comes before the level question, so "n"
  // already answers the prompt.
  Session refused("bn", fresh_temp_dir("given"), &position);
  EXPECT_TRUE(refused.shows(1, "THE POSITION IS REFUSED"));
  EXPECT_EQ(refused.ending, Ending::END);
}

// Whatever the layer held before, a position set up by hand has no last move, so no pawn beside
// one that seems to have just stepped twice may take it en passant: the computer's White pawn on
// e5 has only its step to e6 and the king's moves, never e5xd6.
TEST(PositionSetUp, LeavesNoLastMoveBehind) {
  const std::string squares = set_up_keys({{"a1", "wk"}, {"e5", "wp"}, {"d5", "bp"}, {"h8", "bk"}});
  testing::HeadlessGame h(squares.substr(1) + "w0", 5489, fresh_temp_dir("stale"));
  Game& g = h.game;
  g.last_from_file[1] = 4, g.last_from_rank[1] = 7, g.last_to_file[1] = 4, g.last_to_rank[1] = 5;
  ASSERT_EQ(set_up_position(g), WHITE);
  EXPECT_EQ(g.last_from_file[1], 0);
  EXPECT_EQ(g.last_from_rank[1], 0);
  EXPECT_EQ(g.last_to_file[1], 0);
  EXPECT_EQ(g.last_to_rank[1], 0);
}

TEST(PositionSetUp, RefusesSixtyFourOpenSquares) {
  // The "n" follows the 64 blanks directly. The refusal must therefore come before the question
  // about the computer's side.
  Session r(set_up_keys({}) + "n");
  EXPECT_EQ(r.ending, Ending::END);
  EXPECT_TRUE(r.shows(22, PROMPT));
  EXPECT_TRUE(r.shows(1, "THE POSITION IS REFUSED"));
}

// The kings stand on a1 and a3 in the first script, on a1 and a4 in the second. The prompt must
// appear without waiting for the remaining squares, and capital and small letters must both work.
TEST(PositionSetUp, RefusesASecondKingAtOnce) {
  Session r("5WK WK{wait 1}");
  EXPECT_TRUE(r.shows(22, PROMPT));
  Session lower("5wk  wkn");
  EXPECT_EQ(lower.ending, Ending::END);
}

// The refusal comes with the answer itself, while 56 squares are still to be asked.
TEST(PositionSetUp, RefusesAPawnOnTheLastRank) {
  Session r("5       wp{wait 1}");  // the eighth square asked is A8
  EXPECT_TRUE(r.shows(22, PROMPT));
}

TEST(PositionSetUp, AsksEachSquareAndEchoesTheAnswer) {
  Session r("5bq{wait 1}");
  // The question has moved on to the second square while the echo still names the piece given for
  // the first.
  EXPECT_TRUE(r.shows(20, "What's in square A,2?"));
  EXPECT_TRUE(r.shows(16, "BLACK QUEEN"));
  EXPECT_EQ(r.game.board[1][1][1], -QUEEN);
}

TEST(PositionSetUp, RefusesWhenTheSideNotMovingFirstIsInCheck) {
  // White king a1, White rook e2, Black king e8: Black stands in check.
  const std::string keys = set_up_keys({{"a1", "wk"}, {"e2", "wr"}, {"e8", "bk"}});
  // With "w" White moves first, so Black may not be in check. The next test gives the same pieces
  // with "b", and there the position is accepted.
  Session refused(keys + "wn");
  EXPECT_EQ(refused.ending, Ending::END);
  EXPECT_TRUE(refused.shows(22, PROMPT));
}

TEST(PositionSetUp, ComputerAsBlackMovesOutOfCheck) {
  const std::string keys = set_up_keys({{"a1", "wk"}, {"e2", "wr"}, {"e8", "bk"}});
  Session r(keys + "b0{wait 8}");
  EXPECT_EQ(r.game.position_set_up, 1);
  EXPECT_EQ(r.game.black_is_computer, 1);
  EXPECT_EQ(r.game.white_is_computer, 0);
  EXPECT_EQ(r.game.tick_sound, 0);
  EXPECT_NE(r.at("e8"), -KING);  // it had to move
  // Black's move completes move 1, so White's turn is already counted as move 2.
  EXPECT_EQ(r.game.move_number, 2);
  EXPECT_TRUE(r.shows(23, "WHITE'S MOVE"));
  EXPECT_FALSE(r.shows(2, "LEVEL"));
}

TEST(PositionSetUp, ComputerAsWhiteNumbersItsFirstMoveTwo) {
  const std::string keys = set_up_keys({{"a1", "wk"}, {"e2", "wr"}, {"d8", "bk"}, {"h8", "bq"}});
  Session r(keys + "W1{wait 8}");
  EXPECT_EQ(r.game.white_is_computer, 1);
  // White's first move after a set-up is itself numbered 2, and the number stays at 2 while Black
  // is to answer.
  EXPECT_EQ(r.game.move_number, 2);
  EXPECT_EQ(r.row(18).substr(34, 3), " 2 ");
  EXPECT_TRUE(r.shows(23, "BLACK'S MOVE"));
}

// Saving at a person's move, then resuming in a new run of the program.
TEST(SavedGameResume, AtWhitesMove) {
  // The folder is shared by both sessions, and the saved file is all that passes from the first
  // run to the second.
  const auto save_dir = fresh_temp_dir("resume-white");
  Session first(
      "4{wait 4}e2e4{wait 1}e7e5{wait 1}g1f3{wait 1}b8c6{wait 1}d2d4{wait 1}d7d6{wait 1}m{wait 1}",
      save_dir);
  Session resumed("6{wait 6}", save_dir);
  // Three full moves were played before "m" saved the game, so White is about to make move 4.
  EXPECT_EQ(resumed.game.move_number, 4);
  EXPECT_EQ(resumed.game.side_to_move, WHITE);
  EXPECT_EQ(resumed.row(18).substr(34, 3), " 4 ");
  EXPECT_EQ(resumed.game.board[1], first.game.board[1]);
  // A resumed game goes on without the opening book, even after moves as early as these.
  EXPECT_EQ(resumed.game.book_active, 0);
}

TEST(SavedGameResume, AtBlacksMove) {
  const auto save_dir = fresh_temp_dir("resume-black");
  // Five half-moves are played here, so the save falls in the middle of move 3, with Black to
  // answer d2-d4.
  Session first("4{wait 4}e2e4{wait 1}e7e5{wait 1}g1f3{wait 1}b8c6{wait 1}d2d4{wait 1}m{wait 1}",
                save_dir);
  Session resumed("6{wait 6}", save_dir);
  EXPECT_EQ(resumed.game.move_number, 3);
  EXPECT_EQ(resumed.game.side_to_move, BLACK);
  EXPECT_EQ(resumed.game.board[1], first.game.board[1]);
  EXPECT_EQ(resumed.at("d4"), PAWN);
  EXPECT_TRUE(resumed.shows(23, "BLACK'S MOVE"));

  // Black's move 3, then White's turn shows move 4.
  Session played("6{wait 6}d7d6{wait 1}", save_dir);
  // This run resumes from the same file as the one before it, so resuming must leave the file in
  // place and usable.
  EXPECT_EQ(played.game.move_number, 4);
  EXPECT_EQ(played.row(18).substr(34, 3), " 4 ");
}

TEST(SavedGameResume, ClocksContinueFromTheFile) {
  const auto save_dir = fresh_temp_dir("resume-clock");
  // The file is written from a bare State and not by playing, which allows clock values that would
  // take minutes of play to reach.
  State s;
  s.move_number = 1;
  s.level_depth = 4;
  s.white_clock = "00:05:00";
  s.black_clock = "00:00:09";
  Files(KORVALD_DATA_DIR, save_dir).write_saved(SAVED_GAME_FILE, saved_game_text(s));
  Session r("6{wait 8}", save_dir);
  EXPECT_EQ(r.game.move_number, 1);
  EXPECT_EQ(r.game.black_clock, "00:00:09");
  // Times of the fixed form HH:MM:SS sort as text in the same order as in time, so strings can be
  // compared. It is White's turn, so White's clock must have gained at least a second while
  // Black's stands still.
  EXPECT_GE(r.game.white_clock, "00:05:01");
  EXPECT_LT(r.game.white_clock, "00:06:00");
}

struct UnusableCase {
  const char* name;
  // An empty string is a different case from nullptr: the file then exists but holds nothing, and
  // the note is different too.
  const char* content;  // nullptr: no file at all
  const char* note;
};

class UnusableSave : public ::testing::TestWithParam<UnusableCase> {};

// Two runs are needed. The first goes on to start a game, which takes the menu off the screen, and
// the second stops while the note is still there to be read.
TEST_P(UnusableSave, ShowsANoteAndTheMenuWaitsOn) {
  const auto save_dir = fresh_temp_dir("unusable");
  if (GetParam().content)
    Files(KORVALD_DATA_DIR, save_dir).write_saved(SAVED_GAME_FILE, GetParam().content);
  Session r("6{wait 1}4{wait 5}", save_dir);
  EXPECT_EQ(r.game.move_number, 1);  // the menu took "4" afterwards
  // The first index is the side, 1 for White and 2 for Black, and the second is the move number. A
  // zero shows that nothing from the refused file got into the new game.
  EXPECT_EQ(r.game.move_history[1][1], 0);

  Session waiting("6{wait 1}", save_dir);
  EXPECT_TRUE(waiting.shows(22, GetParam().note));
  EXPECT_TRUE(waiting.shows(1, "START MENU"));
}

// Each damaged text fails at a different stage. The truncated one stops after four of the seven
// leading numbers. The move 5255 differs only in its last digit from the 5254 of the bad clock
// case, whose moves are legal, so that case can fail only at its 25 hours.
INSTANTIATE_TEST_SUITE_P(
    Files, UnusableSave,
    ::testing::Values(
        UnusableCase{"absent", nullptr, "no saved game"},
        UnusableCase{"empty", "", "cannot be used"},
        UnusableCase{"truncated", " 2             4             0             0   ",
                     "cannot be used"},
        UnusableCase{"move number out of range",
                     " 301           4             0             0             0             0     "
                     "        1 \r\n\"00:00:00\",\"00:00:00\"\r\n",
                     "cannot be used"},
        UnusableCase{"illegal move",
                     " 2             4             0             0             0             0     "
                     "        1 \r\n"
                     " 5255          5755 \r\n 0 \r\n\"00:00:00\",\"00:00:00\"\r\n",
                     "cannot be used"},
        UnusableCase{"bad clock",
                     " 2             4             0             0             0             0     "
                     "        1 \r\n"
                     " 5254          5755 \r\n 0 \r\n\"00:00:00\",\"25:00:00\"\r\n",
                     "cannot be used"}),
    [](const auto& info) {
      // A test name may hold only letters, digits and underscores, so "bad clock" becomes
      // "bad_clock".
      std::string name = info.param.name;
      for (char& c : name)
        if (c == ' ') c = '_';
      return name;
    });

}  // namespace
}  // namespace korvald

namespace korvald {
namespace {

// The rook on e2 checks the king on e8, so Black must be the side to move: the tests append "b"
// and a level.
const std::string CHECKED_BLACK =
    set_up_keys({{"a1", "wk"}, {"e2", "wr"}, {"e8", "bk"}, {"d8", "bq"}});

TEST(ComputerThinking, EscapeEndsTheGameFromInsideTheSearch) {
  // The wait must be shorter than the search at level 5, or the escape would come after the move
  // and prove nothing about the search.
  Session r(CHECKED_BLACK + "b5{wait 0.05}{esc}n");
  EXPECT_EQ(r.ending, Ending::END);
  EXPECT_TRUE(r.shows(22, PROMPT));
  EXPECT_EQ(r.at("e8"), -KING);  // nothing was played
  EXPECT_EQ(r.game.move_history[2][1], 0);
}

TEST(ComputerThinking, TickKeyIsHeardWhileItThinks) {
  // The "s" comes early in the search, and the long wait then lets it finish. The move found
  // afterwards shows that the key did not stop the thinking.
  Session r(CHECKED_BLACK + "b5{wait 0.05}s{wait 20}");
  EXPECT_EQ(r.game.tick_sound, 1);  // the set-up had switched it off
  EXPECT_NE(r.game.move_history[2][1], 0);
}

// Keys typed while the computer thinks are taken by its thinking, one per move generation of
// the straightforward search, and so lost: even a move typed twice over in impatience.
TEST(ComputerThinking, AMoveTypedAheadIsLost) {
  for (const char level : {'2', '4', '5'}) {
    // 2. a2-a3 leaves the book; d2-d4 is typed twice before Black has answered it.
    Session r(std::string("11") + level + "{wait 5}e2e4{wait 2}a2a3d2d4d2d4{wait 30}",
              fresh_temp_dir("ahead"));
    // Black has answered a2-a3, so the search ran to its end in spite of the eight keys typed
    // during it.
    EXPECT_NE(r.game.move_history[2][2], 0) << "level " << level;
    EXPECT_EQ(r.game.side_to_move, WHITE) << "level " << level;
    EXPECT_EQ(r.game.move_number, 3) << "level " << level;
    EXPECT_EQ(r.at("d2"), PAWN) << "level " << level;
    // These are columns 18 to 22. If some of the typed keys had outlived the search, they would
    // show here as a half-entered move.
    EXPECT_EQ(r.row(22).substr(17, 5), "     ") << "level " << level << ": nothing typed yet";
  }
}

// The person plays White at level 2; Black answers from the book while White follows it.
TEST(ComputerAsBlack, AnswersFromTheBookThenLeavesIt) {
  Session book("112{wait 5}e2e4{wait 2}");
  // The reply is not named, only remembered, so the test does not depend on which line the book
  // holds.
  const int reply = book.game.move_history[2][1];
  EXPECT_NE(reply, 0);
  EXPECT_EQ(book.game.book_active, 1);

  // 2. a2-a3 is in no book line: the book ends and Black's reply is searched.
  Session left("112{wait 5}e2e4{wait 2}a2a3{wait 2}", fresh_temp_dir("book"));
  // Both runs use the same seed and the same first keys, so the book must choose the same reply
  // again.
  EXPECT_EQ(left.game.move_history[2][1], reply);
  EXPECT_EQ(left.game.book_active, 0);
  EXPECT_NE(left.game.move_history[2][2], 0);
  EXPECT_EQ(left.game.move_number, 3);
}

}  // namespace
}  // namespace korvald
