// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
// The companion beside the screen: its text at every kind of moment of the game, as
// `--headless --companion` writes it; its layout; and that watching the game changes nothing.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game/companion.h"
#include "game/saved_game.h"
#include "game/turn_loop.h"
#include "platform/companion_text.h"
#include "rules/fen.h"
#include "test_support.h"

namespace korvald {
namespace {

using testing::fresh_temp_dir;
namespace fs = std::filesystem;

// ---- The panel's layout ---------------------------------------------------------------------

std::vector<std::string> texts(const std::vector<PanelLine>& lines) {
  std::vector<std::string> out;
  for (const PanelLine& line : lines) out.push_back(line.text);
  return out;
}

// Each row has the move number, then White's move padded to ten columns, then Black's. "e4" is
// therefore followed by eight spaces and "Nf3" by seven, which keeps Black's moves in line. The
// "<" goes straight after the latest move, whichever side made it.
TEST(PanelLines, NumberTheMovesMarkTheLastAndBeginABlackFirstGameWithDots) {
  CompanionText text;
  text.heading = "White to move";
  text.white_clock = "00:01:02";
  text.black_clock = "00:00:09";
  text.moves = {{1, true, "e4"}, {1, false, "e5"}, {2, true, "Nf3"}};
  EXPECT_EQ(texts(panel_lines(text, {}, PANEL_COLUMNS)),
            (std::vector<std::string>{"White to move", "", "White 00:01:02  Black 00:00:09",
                                      "  1. e4        e5", "  2. Nf3 <"}));

  // A set-up game in which Black moves first; White's moves are numbered from 2.
  text.moves = {{1, false, "Kh7"}, {2, true, "Rd7+"}, {2, false, "Kg6"}};
  // The first entry is Black's, so nothing fills White's place in row 1 and "..." stands there,
  // padded like a move.
  EXPECT_EQ(texts(panel_lines(text, {}, PANEL_COLUMNS)),
            (std::vector<std::string>{"White to move", "", "White 00:01:02  Black 00:00:09",
                                      "  1. ...       Kh7", "  2. Rd7+      Kg6 <"}));
}

// The longest key name, "A-H 1-8", has seven characters, so the descriptions start after eight
// columns, and a wrapped description is indented by the same eight. The event text has no such
// column: it wraps at a space where it can, and the path, too long for one row, breaks after a
// slash.
TEST(PanelLines, KeysStandInAColumnAndLongTextsWrapAPathAfterASlash) {
  CompanionText text;
  text.heading = "Your move (White)";
  text.keys = {{"A-H 1-8", "a move, as E2E4"}, {"Esc", "end the game, and the one after it too"}};
  text.event = "Game saved in /home/someone/.local/share/korvald/KORVALD.GAM";
  const auto lines = panel_lines(text, {}, PANEL_COLUMNS);
  EXPECT_EQ(texts(lines), (std::vector<std::string>{
                              "Your move (White)",
                              "A-H 1-8 a move, as E2E4",
                              "Esc     end the game, and the",
                              "        one after it too",
                              "",
                              "Game saved in",
                              "/home/someone/.local/share/",
                              "korvald/KORVALD.GAM",
                          }));
  EXPECT_EQ(lines[0].style, PanelStyle::heading);
  EXPECT_EQ(lines[6].style, PanelStyle::event);
  for (const auto& line : lines) EXPECT_LE(line.text.size(), std::size_t{PANEL_COLUMNS});
}

TEST(PanelLines, AShortPanelKeepsTheLatestMovesAndTheWindowKeysAtTheBottom) {
  CompanionText text;
  text.heading = "Black to move";
  text.white_clock = text.black_clock = "00:00:00";
  for (int n = 1; n <= 20; ++n) {
    text.moves.push_back({n, true, "Nf3"});
    text.moves.push_back({n, false, "Nf6"});
  }
  const std::vector<CompanionKey> window_keys = {{"F1", "this panel on or off"}};
  const auto lines = texts(panel_lines(text, window_keys, PANEL_COLUMNS, 10));
  EXPECT_EQ(lines, (std::vector<std::string>{"Black to move", "", "White 00:00:00  Black 00:00:00",
                                             "  ...", " 18. Nf3       Nf6", " 19. Nf3       Nf6",
                                             " 20. Nf3       Nf6 <", "", "Window keys",
                                             "F1 this panel on or off"}));

  // Too short for even the moment: the moment comes first.
  const auto tiny = texts(panel_lines(text, window_keys, PANEL_COLUMNS, 2));
  EXPECT_EQ(tiny, (std::vector<std::string>{"Black to move", ""}));
  // A panel with room to spare fills it, the window keys on its last lines.
  const auto tall = texts(panel_lines(text, window_keys, PANEL_COLUMNS, 60));
  ASSERT_EQ(tall.size(), 60u);
  EXPECT_EQ(tall[2], "White 00:00:00  Black 00:00:00");
  EXPECT_EQ(tall[3], "  1. Nf3       Nf6");
  EXPECT_EQ(tall.back(), "F1 this panel on or off");

  // The window's word on where the panel went stays under its keys, and outlasts them when
  // the panel is short.
  const std::string foot = "Panel under the picture.";
  const auto with_foot = texts(panel_lines(text, window_keys, PANEL_COLUMNS, 12, foot));
  EXPECT_EQ(std::vector<std::string>(with_foot.end() - 5, with_foot.end()),
            (std::vector<std::string>{"", "Window keys", "F1 this panel on or off", "",
                                      "Panel under the picture."}));
  const auto short_with_foot = texts(panel_lines(text, window_keys, PANEL_COLUMNS, 5, foot));
  EXPECT_EQ(short_with_foot,
            (std::vector<std::string>{"Black to move", "", "White 00:00:00  Black 00:00:00", "",
                                      "Panel under the picture."}));
}

// A click on a key's row of the panel presses that key; on a row of a few keys, the one under it.
TEST(PanelKeyAt, ARowPressesItsKeyAndARowOfFewTheOneClicked) {
  CompanionText text;
  text.heading = "Which level?";
  text.keys = {{"0 1 2 3 4", "levels, 0 quickest"},
               {"+ -", "level up, down"},
               {"A-H 1-8", "a move, as E2E4"},
               {"Space", "an empty square"},
               {"Esc", "end the game, and the one after it too"}};
  const auto lines = panel_lines(text, {{"F12", "screenshot"}}, PANEL_COLUMNS);
  struct Click {
    std::size_t line;
    int column;
    std::string key;
  };
  for (const Click& c :
       {Click{0, 0, ""},                                                        // the heading
        Click{1, 0, "0"}, Click{1, 6, "3"}, Click{1, 8, "4"}, Click{1, 5, ""},  // between two keys
        Click{1, 12, ""},  // on the words: which of them?
        Click{2, 0, "+"}, Click{2, 2, "-"}, Click{2, 1, ""},
        Click{3, 0, ""},  // a range is no key: the board types moves
        Click{4, 0, "Space"}, Click{4, 20, "Space"}, Click{5, 9, "Esc"},
        Click{6, 9, "Esc"},  // its second line
        Click{7, 0, ""}, Click{9, 3, "F12"}}) {
    ASSERT_LT(c.line, lines.size());
    EXPECT_EQ(panel_key_at(lines[c.line], c.column), c.key)
        << "line " << c.line << " (" << lines[c.line].text << "), column " << c.column;
  }
  EXPECT_EQ(panel_key_code("Esc"), 27);
  EXPECT_EQ(panel_key_code("Space"), 32);
  EXPECT_EQ(panel_key_code("N"), 'N');
  EXPECT_EQ(panel_key_code("-"), '-');
  EXPECT_EQ(panel_key_code("F12"), std::nullopt);  // the window's own
  EXPECT_EQ(panel_key_code(""), std::nullopt);
}

// ---- The text at each kind of moment, from the game's own command line ----------------------

struct PanelRun {
  // Stays -1 unless the program ran and exited by itself, so it can't be mistaken for a success.
  int status = -1;
  std::string text;
};

// Runs `korvald --headless ARGUMENTS --companion FILE` with a player's folder of its own.
PanelRun panel_after(const std::string& arguments, const fs::path& home) {
  // The arguments go into the shell command as they are, so a caller must quote key scripts and
  // positions itself. The data and picture folders both point below the home folder, which keeps a
  // run away from the real user's files and lets a second run with the same home find what the
  // first one saved. The time limit ends a run that hangs, and it then fails the status check.
  const fs::path file = home / "companion.txt";
  const std::string command = "cd '" + home.string() + "' && XDG_DATA_HOME='" + home.string() +
                              "/data' XDG_PICTURES_DIR='" + home.string() + "' timeout 60 '" +
                              KORVALD_GAME_PATH + "' --headless " + arguments + " --companion '" +
                              file.string() + "' >/dev/null 2>&1";
  PanelRun run;
  const int status = std::system(command.c_str());
  // std::system returns a wait status, not an exit code, so it has to be unpacked before it is
  // compared with 0.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  // If the program wrote no panel, the file doesn't open and the text stays empty.
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  run.text = text.str();
  return run;
}

// One moment of the game: how to reach it, and what the panel must then say. The script stops at
// the moment to be looked at, because the panel is read only after the run has ended.
struct MomentCase {
  const char* name;
  std::string arguments;
  std::vector<std::string> lines;  // each a whole line of the panel, in this order
  // The default lets a case leave this out; an empty string means that no earlier run is made.
  std::string before = "";         // keys of an earlier run in the same player's folder
};

// GoogleTest finds this function by argument-dependent lookup and uses it to print the parameter,
// so it has to stay in the namespace of MomentCase. Without it a failure would show the raw bytes
// of the struct.
void PrintTo(const MomentCase& c, std::ostream* out) { *out << c.name; }

class PanelAtMoment : public ::testing::TestWithParam<MomentCase> {};

TEST_P(PanelAtMoment, ShowsItsKeysAndWhatHappened) {
  const MomentCase& c = GetParam();
  const fs::path home = fresh_temp_dir("companion");
  // The earlier run shares the home folder, so a game it saves is there for the second run to
  // resume. It must succeed, or the second run would be judged on the wrong starting state.
  if (!c.before.empty()) {
    ASSERT_EQ(panel_after("--keys '" + c.before + "'", home).status, 0);
  }
  const PanelRun run = panel_after(c.arguments, home);
  ASSERT_EQ(run.status, 0) << c.arguments;
  std::istringstream text(run.text);
  std::string line;
  std::size_t found = 0;
  // The expected lines must match whole and in order, but others may stand between them, so a case
  // lists just the lines that matter to it. The count moves on only at a match, and so it ends as
  // the index of the first line not found.
  while (found < c.lines.size() && std::getline(text, line))
    if (line == c.lines[found]) ++found;
  EXPECT_EQ(found, c.lines.size())
      << "missing, in order: \"" << c.lines[std::min(found, c.lines.size() - 1)]
      << "\"\nthe panel says:\n"
      << run.text;
  // Checked for every case, since the window keys belong on the panel whatever the game is doing.
  EXPECT_NE(run.text.find("Window keys\nF1        this panel on or off\n"), std::string::npos);
}

// The keys answer the start menu, the monitor question and the level question in turn. The longer
// last wait lets the board finish drawing: with a wait of 1 the panel still says "Drawing the
// board", and a key typed then may be lost.
const std::string BOARD_UP = "1{wait 1}1{wait 1}2{wait 6}";  // White against level 2, drawn
// White is to move with most pieces still on the board, so at level 9 the computer is still
// thinking when the script for that case runs out.
const std::string MIDDLE_GAME = "3r1rk1/pp3ppp/2n1bn2/q1pp4/3P4/P1NBPN2/1PQ2PPP/R4RK1 w - - 0 1";

INSTANTIATE_TEST_SUITE_P(
    Moments, PanelAtMoment,
    ::testing::Values(
        MomentCase{"start_menu",
                   "--keys ''",
                   {"Start menu", "1   you play White", "5   set up a position",
                    "6   resume the saved game", "Esc end; then N quits"}},
        MomentCase{"monitor_question",
                   "--keys '1{wait 1}'",
                   {"Which monitor?", "1   colour monitor", "2   monochrome monitor",
                    "Esc end; then N quits"}},
        MomentCase{"level_question",
                   "--keys '1{wait 1}1{wait 1}'",
                   {"Which level?", "0 1 2 3 4 levels, 0 quickest", "5 6 7 8 9 to 9, the strongest",
                    "Esc       end; then N quits"}},
        MomentCase{"the_board_being_drawn",
                   "--keys '1{wait 1}1{wait 1}2{wait 1}'",
                   {"Drawing the board", "Wait for it: a key typed now", "may be lost."}},
        MomentCase{
            "before_the_first_move",
            "--keys '" + BOARD_UP + "'",
            {"Your move (White)", "A-H 1-8 a move, as E2E4", "+ -     level up, down (now 2)",
             "S       clock tick on or off", "M       save the game", "Esc     end the game",
             "White 00:00:02  Black 00:00:00"}},
        MomentCase{"a_level_change",
                   "--keys '" + BOARD_UP + "+{wait 1}'",
                   {"Your move (White)", "+ -     level up, down (now 3)"}},
        MomentCase{
            "halfway_through_a_move",
            "--keys '" + BOARD_UP + "e2'",
            {"White's move: E2-", "A-H file of the target square", "S   clock tick on or off"}},
        MomentCase{"the_first_key_of_a_move",
                   "--keys '" + BOARD_UP + "e'",
                   {"White's move: E", "1-8 rank of the piece's square",
                    "A move once begun must be", "finished; a wrong one is", "refused."}},
        MomentCase{"a_refused_move",
                   "--keys '" + BOARD_UP + "e1e3{wait 1}'",
                   {"Your move (White)", "", "E1E3 is not a legal move"}},
        MomentCase{"the_computers_answer",
                   "--keys '" + BOARD_UP + "e2e4{wait 10}'",
                   {"Your move (White)", "X       take back a full move", "", "Black played e5", "",
                    "White 00:00:11  Black 00:00:00", "  1. e4        e5 <"}},
        MomentCase{"a_take_back",
                   "--keys '" + BOARD_UP + "e2e4{wait 10}g1f3{wait 10}X{wait 8}'",
                   {"Your move (White)", "Took back a full move: White", "to play move 2",
                    "  1. e4        e5 <"}},
        MomentCase{"nothing_to_take_back",
                   "--keys '" + BOARD_UP + "X{wait 1}'",
                   {"Your move (White)", "Nothing to take back yet"}},
        MomentCase{"a_resumed_game",
                   "--keys '6{wait 10}'",
                   {"Your move (White)", "Resumed the saved game: White", "to play move 2",
                    "  1. e4        e5 <"},
                   BOARD_UP + "e2e4{wait 10}M{wait 1}"},
        MomentCase{
            "the_computer_thinking",
            "--fen '" + MIDDLE_GAME + "' --keys 'w9{wait 3.52}'",
            {"White (computer) is thinking", "Esc end the game", "S   clock tick on or off"}},
        MomentCase{"a_set_up_square",
                   "--keys '5{wait 1}WR '",
                   {"Set-up: what is on A3?", "W     a white piece", "B     a black piece",
                    "Space an empty square"}},
        MomentCase{"a_set_up_piece",
                   "--keys '5{wait 1}WR b'",
                   {"Set-up: black piece on A3?", "K king", "Q queen", "R rook", "B bishop",
                    "N knight", "P pawn"}},
        MomentCase{"the_set_up_side",
                   "--fen '" + MIDDLE_GAME + "' --keys ''",
                   {"Set-up: the computer plays", "W White, which moves first",
                    "B Black, which moves first"}},
        MomentCase{"no_saving_after_a_set_up",
                   "--fen 'k7/4P3/8/8/8/8/8/4K3 b - - 0 1' --keys 'b0{wait 5}M{wait 1}'",
                   {"Your move (White)", "Esc     end the game", "", "Game not saved: a game begun",
                    "from a set-up cannot be saved", "", "  1. ...       Kb8 <"}},
        MomentCase{"the_promotion_question",
                   "--fen 'k7/4P3/8/8/8/8/8/4K3 b - - 0 1' --keys 'b0{wait 5}e7e8{wait 1}'",
                   {"Promotion: the pawn becomes", "Q queen", "R rook", "B bishop", "N knight"}},
        MomentCase{
            "a_promotion_to_a_knight",
            "--fen 'k7/4P3/8/8/8/8/8/4K3 b - - 0 1' --keys 'b0{wait 5}e7e8{wait 1}n{wait 5}'",
            {"Black played Ka8", "  1. ...       Kb8", "  2. e8=N      Ka8 <"}},
        MomentCase{
            "checkmate_and_the_game_over_prompt",
            "--fen '6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1' --keys 'w0{wait 5}'",
            {"Game over: another game?", "Y another game (1 too)", "N quit (any other key too)", "",
             "Black is checkmated", "", "White 00:00:00  Black 00:00:00", "  2. Rd8# <"}},
        MomentCase{"escape_at_the_start_menu",
                   "--keys '{esc}{wait 1}'",
                   {"Game over: another game?", "N quit (any other key too)", "",
                    "The game was ended with Esc"}},
        MomentCase{"another_game_starts_afresh",
                   "--keys '" + BOARD_UP + "e2e4{wait 10}{esc}{wait 1}y{wait 4}'",
                   {"Start menu", "Esc end; then N quits", "", "Window keys"}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Events that name a place ----------------------------------------------------------------

// The game played in-process with a companion beside it.
struct WatchedSession : testing::HeadlessGame {
  // The constructor plays the whole script, so a test gets a session that is already over and only
  // has to read what it left behind. The base class is built first, which gives the companion a
  // finished game to attach to before any key is handled.
  explicit WatchedSession(const std::string& keys, fs::path save_dir = fresh_temp_dir("watched"))
      : HeadlessGame(keys, 5489, std::move(save_dir)), companion(game) {
    // A ProgramClosed thrown out of the game is taken as the end of the run, not as a failure, and
    // the companion can still be read afterwards.
    try {
      program_start(game);
    } catch (const ProgramClosed&) {
    }
  }
  const std::string& event() const { return companion.text().event; }
  // As a member it is destroyed before the base class, so it never outlives the game it refers to.
  Companion companion;
};

// The same way to a drawn board as BOARD_UP, then one move, a wait for the computer's answer, and
// M to save while it is the player's turn again.
const std::string SAVE = "1{wait 1}1{wait 1}2{wait 6}e2e4{wait 10}M{wait 1}";

TEST(CompanionEvents, TheSaveSaysWhereTheGameWent) {
  const fs::path saves = fresh_temp_dir("saves");
  EXPECT_EQ(WatchedSession(SAVE, saves).event(),
            "Game saved in " + (saves / "KORVALD.GAM").string());
  // A folder of its own with no game in it, so that resuming with key 6 fails and the event names
  // the place that was searched.
  const fs::path nothing = fresh_temp_dir("nothing");
  EXPECT_EQ(WatchedSession("6{wait 1}", nothing).event(),
            "No saved game in " + (nothing / "KORVALD.GAM").string());
}

TEST(CompanionEvents, AFailedSaveSaysSo) {
  // The player's folder is a file, so nothing can be written in it.
  const fs::path blocked = fresh_temp_dir("blocked") / "not-a-folder";
  std::ofstream(blocked) << "x";
  WatchedSession session(SAVE, blocked);
  EXPECT_EQ(session.event(), "Game not saved: cannot write " + (blocked / "KORVALD.GAM").string() +
                                 ": Not a directory");
  EXPECT_NE(session.row(24).find("Game not saved"), std::string::npos) << "the screen says so too";
}

// Something under the saved game's name that is no saved game to read is named on the menu, in
// the panel and on standard error; a pipe or a device is never read (the alarm ends a read that
// blocks). Only a name with nothing behind it is "no saved game".
struct UnreadableSaveCase {
  const char* name;
  void (*plant)(const fs::path& save);
  const char* note;    // row 22
  const char* detail;  // after "cannot be read: "
};

class UnreadableSave : public ::testing::TestWithParam<UnreadableSaveCase> {};

TEST_P(UnreadableSave, SaysWhatStandsThereAndTheMenuWaitsOn) {
  const fs::path saves = fresh_temp_dir("unreadable-save");
  const fs::path save = saves / "KORVALD.GAM";
  GetParam().plant(save);
  ::testing::internal::CaptureStderr();
  ::alarm(20);
  WatchedSession session("6{wait 1}", saves);
  ::alarm(0);
  const std::string err = ::testing::internal::GetCapturedStderr();
  std::string note = std::string(" ") + GetParam().note;
  note.resize(39, ' ');
  EXPECT_EQ(session.row(22).substr(0, 39), note);
  EXPECT_NE(session.row(1).find("START MENU"), std::string::npos);
  const std::string said = save.string() + " cannot be read: " + GetParam().detail;
  EXPECT_EQ(session.event(), "The saved game " + said);
  EXPECT_EQ(err, "korvald: the saved game " + said + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnreadableSave,
    ::testing::Values(
        UnreadableSaveCase{"folder", [](const fs::path& p) { fs::create_directory(p); },
                           "KORVALD.GAM is a folder", "it is a folder"},
        UnreadableSaveCase{"fifo",
                           [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
                           "KORVALD.GAM is a named pipe", "it is a named pipe"},
        UnreadableSaveCase{"link_to_nothing",
                           [](const fs::path& p) { fs::create_symlink(p.string() + ".gone", p); },
                           "KORVALD.GAM is a link to nothing", "it is a link to nothing"},
        UnreadableSaveCase{"link_to_a_device",
                           [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
                           "KORVALD.GAM is a link to a device", "it is a link to a device"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CompanionEvents, AScreenshotSaysItsFolder) {
  const fs::path pictures = fresh_temp_dir("pictures");
  const char* old = std::getenv("XDG_PICTURES_DIR");
  // A copy is needed because the pointer from getenv may no longer hold the old value after
  // setenv.
  const std::string kept = old ? old : "";
  setenv("XDG_PICTURES_DIR", pictures.c_str(), 1);
  const WatchedSession session("1{wait 1}{f12}{wait 1}");
  // The environment belongs to the whole process, so the old state is put back for later tests. A
  // variable that was not set is removed again, since an empty value is not the same as none.
  if (old)
    setenv("XDG_PICTURES_DIR", kept.c_str(), 1);
  else
    unsetenv("XDG_PICTURES_DIR");
  EXPECT_EQ(session.event(), "Screenshot saved in " + pictures.string());
  // The next key of the game does not take it away; only the next event does.
  EXPECT_EQ(session.companion.text().heading, "Which monitor?");
}

// ---- The position in words --------------------------------------------------------------------

struct PositionCase {
  const char* name;
  const char* keys;
  const char* words;
};

class PositionWords : public ::testing::TestWithParam<PositionCase> {};

TEST_P(PositionWords, SayEachSidesPiecesTheLastMoveAndWhoMoves) {
  EXPECT_EQ(WatchedSession(GetParam().keys).companion.position_words(), GetParam().words);
}

INSTANTIATE_TEST_SUITE_P(
    Moments, PositionWords,
    ::testing::Values(
        PositionCase{"StartMenu", "", "There is no board on the screen yet."},
        PositionCase{
            "BlackToMove", "4{wait 6}e2e4{wait 3}",
            "White: king e1, queen d1, rooks a1 h1, bishops c1 f1, knights b1 g1, pawns a2 b2 c2 "
            "d2 e4 f2 g2 h2. Black: king e8, queen d8, rooks a8 h8, bishops c8 f8, knights b8 "
            "g8, pawns a7 b7 c7 d7 e7 f7 g7 h7. Last move: 1. e4. Black to move."},
        // A set-up half done: the pieces placed so far.
        PositionCase{"SetUpSoFar", "5{wait 1}WK WR", "White: king a1, rook a3. Black: no pieces."},
        PositionCase{
            "GameOver", "4{wait 6}g2g4{wait 3}e7e5{wait 3}f2f3{wait 3}d8h4{wait 3}",
            "White: king e1, queen d1, rooks a1 h1, bishops c1 f1, knights b1 g1, pawns a2 b2 c2 "
            "d2 e2 f3 g4 h2. Black: king e8, queen h4, rooks a8 h8, bishops c8 f8, knights b8 "
            "g8, pawns a7 b7 c7 d7 e5 f7 g7 h7. Last move: 2... Qh4#. The game is over."}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Watching changes nothing -----------------------------------------------------------------

struct Played {
  // All that a run leaves behind which a companion might disturb. Two runs of the same script must
  // agree in every field.
  std::string text;
  std::vector<std::uint8_t> pixels;
  std::vector<ToneRecord> tones;
  // A companion that asked for input itself would raise this count, even if the picture came out
  // the same.
  std::int64_t polls;
  // Drawn after the game has ended, so it differs if one run used more random numbers than the
  // other.
  float next_random;
  // Empty when the run left no saved game, which also has to be the same in both runs.
  std::optional<std::string> saved;
};

// Plays one script from a fixed starting state, with or without a companion, so that the companion
// is the only difference between two runs. A null position starts at the menu; otherwise the game
// begins from the given set-up.
Played play(const std::string& keys, const State* position, bool watched) {
  testing::HeadlessGame session(keys, 99, fresh_temp_dir("same"));
  // Built only when asked for, so the run without it has no companion at all. It is declared after
  // the session and is therefore destroyed first.
  std::optional<Companion> companion;
  if (watched) companion.emplace(session.game);
  try {
    program_start(session.game, position);
  } catch (const ProgramClosed&) {
  }
  const Screen& screen = session.platform.screen();
  // Members in a braced list are initialised from left to right, so the tones and the poll count
  // are taken before the extra random draw. The pixels are copied because the screen goes away
  // with the session when this function returns.
  return {screen.text_capture(),
          std::vector<std::uint8_t>(screen.pixel_data(),
                                    screen.pixel_data() + Screen::WIDTH * Screen::HEIGHT),
          session.platform.tones(),
          session.platform.poll_count(),
          session.platform.random(),
          session.platform.files().read_saved(SAVED_GAME_FILE)};
}

TEST(Companion, WatchingChangesNothingTheGameShowsSoundsTakesOrSaves) {
  State promotion;
  // load_fen gives a value that tests true when it fails, so false here means that the position
  // was loaded.
  ASSERT_FALSE(load_fen(promotion, "k7/4P3/8/8/8/8/8/4K3 b - - 0 1"));
  struct Script {
    std::string keys;
    const State* position;
  };
  // Between them the scripts reach the places where a companion has something to report: a refused
  // move, a level change, a save, a take-back, Esc and a resumed game, then a promotion with a
  // wrong key first, and a set-up typed by hand. In that last one "WR", two spaces and "BK" settle
  // four squares, and the 60 spaces settle the rest of the 64.
  const Script scripts[] = {
      {BOARD_UP + "e2e4{wait 10}e1e3{wait 1}+{wait 1}g1f3{wait 10}M{wait 1}X{wait 8}S{wait 1}"
                  "d2d4{wait 10}{esc}{wait 1}y{wait 4}6{wait 12}f1c4{wait 10}",
       nullptr},
      {"3{wait 1}2{wait 1}3{wait 40}", nullptr},
      {"b0{wait 5}e7e8{wait 1}x{wait 1}r{wait 5}M{wait 1}X{wait 1}", &promotion},
      {"5{wait 1}WR  BK" + std::string(60, ' ') + "{wait 2}", nullptr},
  };
  for (const Script& script : scripts) {
    const Played alone = play(script.keys, script.position, false);
    const Played watched = play(script.keys, script.position, true);
    EXPECT_EQ(alone.text, watched.text) << script.keys;
    // Compared inside EXPECT_TRUE, so a mismatch names the script and doesn't print pixel values.
    EXPECT_TRUE(alone.pixels == watched.pixels) << script.keys;
    EXPECT_EQ(alone.tones, watched.tones) << script.keys;
    EXPECT_EQ(alone.polls, watched.polls) << script.keys;
    EXPECT_EQ(alone.next_random, watched.next_random) << script.keys;
    EXPECT_EQ(alone.saved, watched.saved) << script.keys;
  }
}

// ---- The keys listed are the keys the game takes ---------------------------------------------

// What a player could notice of a key: the screen, the tones, the panel's moment, the clock tick
// and the saved game, which the old screen keeps quiet about, and the program's end.
struct Noticed {
  std::string screen, tones, heading;
  int tick = 0;
  bool saved = false, ended = false;
  friend bool operator==(const Noticed&, const Noticed&) = default;
};

// The game played from `fen` (or from the title) with `keys`; `listed`, when given, receives the
// keys the panel lists at the end.
Noticed after_keys(const std::string& keys, const std::string& fen,
                   std::vector<CompanionKey>* listed = nullptr) {
  const fs::path saves = fresh_temp_dir("taken");
  testing::HeadlessGame run(keys, 5489, saves);
  const Companion companion(run.game);
  std::optional<State> position;
  if (!fen.empty()) {
    position.emplace();
    EXPECT_FALSE(load_fen(*position, fen));
  }
  bool ended = true;
  try {
    program_start(run.game, position ? &*position : nullptr);
  } catch (const ProgramClosed&) {
    ended = false;  // the keys ran out while the game waited for more
  }
  if (listed) *listed = companion.text().keys;
  const Noticed noticed = {run.screen().text_capture(),
                           run.platform.tone_log(),
                           companion.text().heading,
                           run.game.tick_sound,
                           fs::exists(saves / SAVED_GAME_FILE),
                           ended};
  fs::remove_all(saves);  // a run for every key at every moment: leave no folder behind
  return noticed;
}

// The key-script text of each key a panel line names: "A-H" is eight, "Space" and "Esc" one
// each. A line naming a sequence ("A-H 1-8", a move) names only its first keys; "(1 too)" adds
// a key, and "any other key" every key.
std::set<std::string> listed_keys(const std::vector<CompanionKey>& keys,
                                  const std::vector<std::string>& every_key) {
  std::set<std::string> listed;
  for (const CompanionKey& key : keys) {
    if (key.action.find("any other key") != std::string::npos)
      return {every_key.begin(), every_key.end()};
    std::istringstream words(key.keys);
    for (std::string word; words >> word;) {
      if (word == "Esc") {
        listed.insert("{esc}");
      } else if (word == "Space") {
        listed.insert(" ");
      } else if (word.size() == 3 && word[1] == '-') {
        for (char c = word[0]; c <= word[2]; ++c) listed.insert(std::string(1, c));
        break;  // the keys after a range are the sequence's later keys
      } else {
        listed.insert(word);
      }
    }
    if (const std::size_t too = key.action.find(" too)"); too != std::string::npos && too >= 2)
      listed.insert(key.action.substr(too - 1, 1));
  }
  return listed;
}

struct WaitingMoment {
  const char* name;
  std::string keys;  // the keys that bring the game there
  std::string fen = "";
};

void PrintTo(const WaitingMoment& c, std::ostream* out) { *out << c.name; }

class KeysAtMoment : public ::testing::TestWithParam<WaitingMoment> {};

TEST_P(KeysAtMoment, AreTheKeysTheGameTakesThere) {
  const WaitingMoment& c = GetParam();
  std::vector<std::string> every_key = {" ", "+", "-", "{esc}"};
  for (char k = '0'; k <= '9'; ++k) every_key.push_back(std::string(1, k));
  for (char k = 'A'; k <= 'Z'; ++k) every_key.push_back(std::string(1, k));

  std::vector<CompanionKey> keys;
  const Noticed unmoved = after_keys(c.keys + "{wait 2}", c.fen, &keys);
  const std::set<std::string> listed = listed_keys(keys, every_key);
  ASSERT_FALSE(listed.empty()) << unmoved.heading;
  for (const std::string& key : every_key) {
    const bool taken = !(after_keys(c.keys + key + "{wait 2}", c.fen) == unmoved);
    EXPECT_EQ(taken, listed.contains(key))
        << "at \"" << unmoved.heading << "\" the key \"" << key << "\" is "
        << (taken ? "taken but not listed" : "listed but not taken");
  }
}

INSTANTIATE_TEST_SUITE_P(Moments, KeysAtMoment,
                         ::testing::Values(WaitingMoment{"start_menu", ""},
                                           WaitingMoment{"monitor_question", "1{wait 1}"},
                                           WaitingMoment{"level_question", "1{wait 1}1{wait 1}"},
                                           WaitingMoment{"first_key_of_a_move", BOARD_UP},
                                           WaitingMoment{"a_move_with_take_back",
                                                         BOARD_UP + "e2e4{wait 10}"},
                                           WaitingMoment{"rank_of_the_piece", BOARD_UP + "e"},
                                           WaitingMoment{"file_of_the_target", BOARD_UP + "e2"},
                                           WaitingMoment{"rank_of_the_target", BOARD_UP + "e2e"},
                                           WaitingMoment{"set_up_square", "5{wait 1}"},
                                           WaitingMoment{"set_up_piece", "5{wait 1}W"},
                                           WaitingMoment{"set_up_side", "", MIDDLE_GAME},
                                           WaitingMoment{"promotion", "b0{wait 5}e7e8{wait 1}",
                                                         "k7/4P3/8/8/8/8/8/4K3 b - - 0 1"},
                                           WaitingMoment{"game_over", "{esc}{wait 1}"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace korvald
