// The game's own command line, run as a separate process.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

struct GameRun {
  int status;
  std::string err;
};

// The game with these arguments, after `shell_before` (limits for the run, in sh).
GameRun run_game(const std::string& arguments, const std::string& shell_before = "") {
  const std::string command =
      shell_before + "'" + KORVALD_GAME_PATH + "' " + arguments + " 2>&1 >/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return {-1, ""};
  std::string err;
  char buffer[4096];
  while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) err.append(buffer, n);
  const int status = pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, err};
}

class CaptureOnAFullDisk : public ::testing::TestWithParam<const char*> {};

// A capture that cannot be written in full is an error, also when the failure only shows when
// the file is closed.
TEST_P(CaptureOnAFullDisk, ExitsWithStatusOneAndSaysSo) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  const GameRun run =
      run_game(std::string("--headless --keys '4{wait 5}' ") + GetParam() + " /dev/full");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "korvald: could not write a capture file\n");
}

INSTANTIATE_TEST_SUITE_P(Captures, CaptureOnAFullDisk,
                         ::testing::Values("--tones", "--text", "--screenshot", "--companion"),
                         [](const auto& info) { return std::string(info.param + 2); });

class TextCaptureCutShort : public ::testing::TestWithParam<const char*> {};

// A text capture that could not be written in full leaves no part of itself behind: with no
// room for a single byte (the file size limit at 0), the file is made and then removed.
TEST_P(TextCaptureCutShort, LeavesNoFileBehind) {
  const std::filesystem::path file =
      std::filesystem::path(::testing::TempDir()) /
      ("korvald-cut-" + std::to_string(::getpid()) + "-" + (GetParam() + 2));
  std::filesystem::remove(file);
  const GameRun run = run_game(
      std::string("--headless --keys '4{wait 5}' ") + GetParam() + " '" + file.string() + "'",
      "trap '' XFSZ; ulimit -f 0; ");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "korvald: could not write a capture file\n");
  EXPECT_FALSE(std::filesystem::exists(file)) << file;
}

INSTANTIATE_TEST_SUITE_P(Captures, TextCaptureCutShort,
                         ::testing::Values("--tones", "--text", "--companion"),
                         [](const auto& info) { return std::string(info.param + 2); });

}  // namespace
