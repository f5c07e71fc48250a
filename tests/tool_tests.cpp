#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// A status of -1 means that the pipe could not be opened or the tool did not exit normally, for
// instance because a signal ended it. No test expects -1, so both cases fail.
struct ToolRun {
  int status;
  std::string out;  // stdout, or stderr when asked for
};

// Runs korvald-tool with the given arguments (already quoted for the shell); when stderr is
// wanted, stdout goes to `stdout_to`.
ToolRun run_tool(const std::string& arguments, bool want_stderr = false,
                 const std::string& stdout_to = "/dev/null") {
  // The order of the redirections matters: `2>&1` first ties stderr to the pipe, then `>` moves
  // stdout elsewhere. The other way round, both would go to `stdout_to`. Passing "&1" as the
  // target leaves stdout on the pipe as well, which gives both streams in one string.
  const std::string command = std::string("'") + KORVALD_TOOL_PATH + "' " + arguments +
                              (want_stderr ? " 2>&1 >" + stdout_to : " 2>/dev/null");
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return {-1, ""};
  std::string out;
  char buffer[4096];
  while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
  // The pipe has been read to its end by now, so the tool cannot be stuck on a full pipe while
  // pclose waits for it.
  const int status = pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

// A move is four digits, file and rank of the start square and then of the target: 1213 is a2-a3,
// and 2133 is the knight from b1 to c3. Start squares go up file by file from a, and by rank
// within a file.
TEST(Tool, ListsTheStartMovesInGenerationOrder) {
  const ToolRun run = run_tool("moves");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out,
            "1213\n1214\n2113\n2133\n2223\n2224\n3233\n3234\n4243\n4244\n"
            "5253\n5254\n6263\n6264\n7163\n7183\n7273\n7274\n8283\n8284\n");
}

// The last move, 5546, is the en passant capture from e5 to d6. It exists only because the FEN
// names d6 as the target square, and it is listed after the pawn's plain advance 5556.
TEST(Tool, ListsTheMovesOfAFenPosition) {
  const ToolRun run = run_tool("moves --fen '4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1'");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "5141\n5142\n5152\n5161\n5162\n5556\n5546\n");
}

// Each of the 20 first moves has 20 replies, which gives the total of 400. The first 20 characters
// hold two whole lines of nine characters and the start of the third.
TEST(Tool, PerftDividesByRootMove) {
  const ToolRun run = run_tool("perft --depth 2");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out.substr(0, 20), "1213: 20\n1214: 20\n21");
  EXPECT_TRUE(run.out.ends_with("8284: 20\nNodes searched: 400\n")) << run.out;
}

// The pawn's step from a7 to a8 is one move here, not one for each piece it could become. With the
// king's five moves that makes 6 nodes.
TEST(Tool, PerftOfAFenPositionCountsAPromotionOnce) {
  const ToolRun run = run_tool("perft --fen '4k3/P7/8/8/8/8/8/4K3 w - - 0 1' --depth 1");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "1718: 1\n5141: 1\n5142: 1\n5152: 1\n5161: 1\n5162: 1\nNodes searched: 6\n");
}

// The Black king on a8 is mated by the queen on b7, which its own king guards. That is a valid
// answer and not an error: an empty list or a zero total, with status 0.
TEST(Tool, NoLegalMoveAtTheRoot) {
  const std::string mate = "--fen 'k7/1Q6/1K6/8/8/8/8/8 b - - 0 1'";
  ToolRun run = run_tool("moves " + mate);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "");
  run = run_tool("perft " + mate + " --depth 3");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "Nodes searched: 0\n");
}

TEST(Tool, HelpListsEveryCommand) {
  const ToolRun run = run_tool("--help");
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.out.find("moves [--fen FEN]"), std::string::npos);
  EXPECT_NE(run.out.find("perft [--fen FEN] --depth D"), std::string::npos);
}

TEST(Tool, SearchIsFastByDefaultWithBoundsAndReferenceOnRequest) {
  ToolRun fast = run_tool("search --level 0");
  ToolRun reference = run_tool("search --level 0 --reference");
  EXPECT_EQ(fast.status, 0);
  EXPECT_EQ(reference.status, 0);
  // Only the two best of the start's full list decide the choice: the rest are bounds.
  EXPECT_NE(fast.out.find("2133 39\n"), std::string::npos) << fast.out;
  EXPECT_NE(fast.out.find("2223 <=37\n"), std::string::npos) << fast.out;
  EXPECT_NE(reference.out.find("2223 37\n"), std::string::npos) << reference.out;
  EXPECT_EQ(reference.out.find("<="), std::string::npos) << reference.out;
}

// Levels form the outer loop and positions the inner one, so two positions at two levels give four
// lines. A range that runs backwards and a list that cannot be opened both end with status 2.
TEST(Tool, CompareReportsEachPositionAndLevel) {
  const std::string positions = std::string(KORVALD_TEST_FIXTURES) + "/compare_positions.txt";
  const ToolRun run = run_tool("compare --levels 0-1 --positions '" + positions + "'");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out,
            "en_passant level 0: same\nmate_in_one level 0: same\n"
            "en_passant level 1: same\nmate_in_one level 1: same\ncompared 4, different 0\n");
  EXPECT_EQ(run_tool("compare --levels 3-1 --positions '" + positions + "'").status, 2);
  EXPECT_EQ(run_tool("compare --levels 0-1 --positions /nonexistent/list.txt").status, 2);
}

// The process id keeps test processes that run at the same time from sharing a file. Deleting the
// file is left to the caller.
std::string temp_file(const std::string& name) {
  return ::testing::TempDir() + "korvald-tool-" + std::to_string(::getpid()) + "-" + name;
}

// The stream is a temporary, so it is flushed and closed at the end of the statement, before the
// tool opens the file.
void write_file(const std::string& path, const std::string& content) {
  std::ofstream(path, std::ios::binary) << content;
}

// Collections run to hundreds of megabytes: every game is read, however far into the file, and
// a game is never cut where a buffer ends.
TEST(Tool, PgnCheckReadsEveryGameOfALargeFile) {
  const std::string game = "[Event \"e\"]\n1. e4 e5 2. Nf3 Nc6 3. Bb5 a6 4. Ba4 Nf6 *\n\n";
  // A game is 56 bytes, so this gives 18724 + 100 = 18824 games. 56 has the factor 7 and divides
  // no power of two, so a first buffer of such a size ends in the middle of a game.
  const int games = static_cast<int>((1 << 20) / game.size()) + 100;  // past the first MiB
  std::string text;
  for (int i = 0; i < games; ++i) text += game;
  // The king cannot get from e1 to e3 in one move. The error must carry this last game's number,
  // which proves that the reader came this far and counted every game before it.
  text += "[Event \"last\"]\n1. e4 e5 2. Ke3 *\n";
  const std::string path = temp_file("large.pgn");
  write_file(path, text);
  // Both streams in one: every game's line, then the problem.
  const ToolRun run = run_tool("pgn --check '" + path + "'", true, "&1");
  std::remove(path.c_str());
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), games + 1);
  // A game cut in two would leave a part without moves and show up as such a line.
  EXPECT_EQ(run.out.find("0 half-moves"), std::string::npos);
  EXPECT_TRUE(run.out.ends_with("game " + std::to_string(games) + ": 8 half-moves, *\n" +
                                "korvald-tool: game " + std::to_string(games + 1) +
                                ": 2. Ke3 is not a legal move\n"))
      << run.out.substr(run.out.size() - 200);
}

TEST(Tool, ComparePositionsReadsPastTheFirstMegabyte) {
  std::string text;
  while (text.size() < (std::size_t{1} << 20) + 1000) text += "# a comment line of some length\n";
  text += "late | 4k3/8/8/8/8/8/4P3/4K3 w - - 0 1\n";
  const std::string path = temp_file("long-positions.txt");
  write_file(path, text);
  const ToolRun run = run_tool("compare --levels 0 --positions '" + path + "'");
  std::remove(path.c_str());
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "late level 0: same\ncompared 1, different 0\n");
}

// Output redirected onto a full disk is a failure, said in one line, not a success.
TEST(Tool, OutputOntoAFullDiskFails) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  const std::string path = temp_file("ok.pgn");
  write_file(path, "1. e4 e5 *\n");
  // Both elements have to be std::string, since the loop deduces a single element type from the
  // braces. One command reads a file and the other only computes, yet both must notice the failed
  // write.
  for (const std::string& arguments :
       {"pgn --check '" + path + "'", std::string("perft --depth 2")}) {
    const ToolRun run = run_tool(arguments, true, "/dev/full");
    EXPECT_EQ(run.status, 1) << arguments;
    EXPECT_EQ(run.out, "korvald-tool: cannot write the output: No space left on device\n")
        << arguments;
  }
  std::remove(path.c_str());
}

// `arguments` is shell text with its own quotes; `message` leaves out the program name and the
// newline, which the test adds.
struct ErrorCase {
  const char* arguments;
  const char* message;
};

class ToolErrors : public ::testing::TestWithParam<ErrorCase> {};

// Stdout is dropped and stderr compared whole, so a second line of complaint would fail the test
// too.
TEST_P(ToolErrors, OneLineOnStderrAndStatus2) {
  const ToolRun run = run_tool(GetParam().arguments, true);
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, std::string("korvald-tool: ") + GetParam().message + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ToolErrors,
    ::testing::Values(
        ErrorCase{"", "no command given (try --help)"},
        ErrorCase{"fly", "unknown command 'fly' (try --help)"},
        ErrorCase{"perft", "--depth is required"},
        ErrorCase{"perft --depth 8", "--depth must be a number from 1 to 7"},
        ErrorCase{"perft --depth x", "--depth must be a number from 1 to 7"},
        ErrorCase{"perft --depth", "option '--depth' needs a value"},
        ErrorCase{"moves --depth 3", "moves has no option '--depth'"},
        ErrorCase{"moves extra", "unexpected argument 'extra'"},
        ErrorCase{"moves --fen a --fen b", "option '--fen' given twice"},
        ErrorCase{"moves --fen '8/8/8/8/8/8/8/4K3 w - - 0 1'", "missing Black king"},
        ErrorCase{"perft --fen 'nonsense' --depth 1",
                  "malformed FEN: expected 4 to 6 fields, found 1"},
        ErrorCase{"moves --fen '4k3/8/8/8/8/8/8/4K3 w - - -1 1'",
                  "malformed FEN: half-move clock must be 0 to 19998"},
        ErrorCase{"compare --levels 0-0x --positions /dev/null",
                  "--levels must be A-B within 0 to 9"},
        ErrorCase{"compare --levels 1-2-3 --positions /dev/null",
                  "--levels must be A-B within 0 to 9"},
        ErrorCase{"compare --levels -1 --positions /dev/null",
                  "--levels must be A-B within 0 to 9"},
        ErrorCase{"compare --levels 0 --positions /etc", "cannot read /etc: not a regular file"},
        ErrorCase{"pgn --check /nonexistent/games.pgn",
                  "cannot read /nonexistent/games.pgn: No such file or directory"},
        ErrorCase{"pgn --check /etc", "cannot read /etc: Is a directory"},
        ErrorCase{"compare --levels 0 --positions '" KORVALD_TEST_FIXTURES "/empty_positions.txt'",
                  "no positions in " KORVALD_TEST_FIXTURES "/empty_positions.txt"}));

}  // namespace
