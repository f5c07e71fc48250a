// The game's own command line, run as a separate process.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

struct GameRun {
  int status;
  std::string err;
};

// The game with these arguments, after `env` (variables or limits for the run, in sh).
GameRun run_game(const std::string& arguments, const std::string& env = "") {
  const std::string command = env + "'" + KORVALD_GAME_PATH + "' " + arguments + " 2>&1 >/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return {-1, ""};
  std::string err;
  char buffer[4096];
  while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) err.append(buffer, n);
  const int status = pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, err};
}

// A small file system mounted for the tests that write onto it: filled to the last byte, or
// read-only (with an empty player's folder in it). Only root may mount one, so elsewhere those
// cases are skipped. /dev/full fails every write too, but is a device: it must never be removed
// as a partial file.
class SmallDisk {
 public:
  static const SmallDisk& full() {
    static const SmallDisk disk(false);
    return disk;
  }
  static const SmallDisk& read_only() {
    static const SmallDisk disk(true);
    return disk;
  }
  // Empty when no such file system could be made here.
  const std::filesystem::path& dir() const { return dir_; }
  const std::string& why_not() const { return why_not_; }

 private:
  explicit SmallDisk(bool read_only) {
    if (::geteuid() != 0) {
      why_not_ = "only root can mount a small file system";
      return;
    }
    const auto dir = std::filesystem::temp_directory_path() /
                     ((read_only ? "korvald-ro-" : "korvald-full-") + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    if (std::system(
            ("mount -t tmpfs -o size=64k tmpfs '" + dir.string() + "' 2>/dev/null").c_str()) != 0) {
      why_not_ = "mount refused a tmpfs here";
      std::filesystem::remove(dir);
      return;
    }
    dir_ = dir;
    std::filesystem::create_directories(dir / "korvald");
    const std::string finish =
        read_only ? "mount -o remount,ro '" + dir.string() + "'"
                  : "dd if=/dev/zero of='" + (dir / "filler").string() + "' bs=4k 2>/dev/null";
    if (std::system(finish.c_str()) != 0 && read_only)
      why_not_ = "a tmpfs could not be made read-only";
  }
  ~SmallDisk() {
    if (dir_.empty()) return;
    std::system(("umount '" + dir_.string() + "'").c_str());
    std::filesystem::remove(dir_);
  }
  std::filesystem::path dir_;
  std::string why_not_;
};

struct CaptureCase {
  const char* name;
  const char* option;  // the capture, or "{f12}" for a screenshot taken by a key
  bool on_device;      // /dev/full, else a file on the full file system
};

class CaptureOnAFullDisk : public ::testing::TestWithParam<CaptureCase> {};

// A capture that cannot be written says so in one line of its own, naming the file and the
// failure, leaves no empty or partial file behind, and sets the exit status.
TEST_P(CaptureOnAFullDisk, SaysSoLeavesNothingAndExitsWithStatusOne) {
  const CaptureCase& c = GetParam();
  std::filesystem::path target = "/dev/full";
  std::string arguments = "--headless --keys '4{wait 5}' ";
  std::string env;
  if (!c.on_device) {
    if (SmallDisk::full().dir().empty()) GTEST_SKIP() << SmallDisk::full().why_not();
    target = SmallDisk::full().dir() / (std::string(c.name) + ".out");
  } else if (!std::filesystem::exists(target)) {
    GTEST_SKIP() << "no /dev/full here";
  }
  if (std::string(c.option) == "{f12}") {
    // The player's screenshots go to the pictures folder; a device cannot be one.
    if (c.on_device) GTEST_SKIP() << "a screenshot key needs a folder";
    env = "XDG_PICTURES_DIR='" + SmallDisk::full().dir().string() + "' ";
    arguments = "--headless --keys '4{wait 5}{f12}'";
  } else {
    arguments += std::string(c.option) + " '" + target.string() + "'";
  }
  const GameRun run = run_game(arguments, env);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  EXPECT_NE(run.err.find("No space left on device"), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find("Write Error"), std::string::npos) << run.err;
  if (c.on_device) {
    EXPECT_TRUE(std::filesystem::is_character_file(target)) << "the device was removed";
  } else {
    for (const auto& entry : std::filesystem::directory_iterator(SmallDisk::full().dir()))
      EXPECT_TRUE(entry.path().filename() == "filler" ||
                  (entry.path().filename() == "korvald" && std::filesystem::is_empty(entry)))
          << "left behind: " << entry.path();
  }
}

INSTANTIATE_TEST_SUITE_P(Captures, CaptureOnAFullDisk,
                         ::testing::Values(CaptureCase{"tones_device", "--tones", true},
                                           CaptureCase{"text_device", "--text", true},
                                           CaptureCase{"screenshot_device", "--screenshot", true},
                                           CaptureCase{"companion_device", "--companion", true},
                                           CaptureCase{"wav_device", "--wav", true},
                                           CaptureCase{"tones_file", "--tones", false},
                                           CaptureCase{"text_file", "--text", false},
                                           CaptureCase{"screenshot_file", "--screenshot", false},
                                           CaptureCase{"companion_file", "--companion", false},
                                           CaptureCase{"wav_file", "--wav", false},
                                           CaptureCase{"screenshot_key", "{f12}", false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct RefusedSaveCase {
  const char* name;
  bool full;  // else read-only
  const char* reason;
};

class SaveOntoARefusingDisk : public ::testing::TestWithParam<RefusedSaveCase> {};

// A save the disk refuses gives the system's reason below the board and in one line on standard
// error, never a bare "cannot write".
TEST_P(SaveOntoARefusingDisk, GivesTheSystemsReason) {
  const RefusedSaveCase& c = GetParam();
  const SmallDisk& disk = c.full ? SmallDisk::full() : SmallDisk::read_only();
  const std::filesystem::path& home = disk.dir();
  if (home.empty() || !disk.why_not().empty()) GTEST_SKIP() << disk.why_not();
  const std::filesystem::path text =
      std::filesystem::path(::testing::TempDir()) /
      ("korvald-refused-save-" + std::to_string(::getpid()) + "-" + c.name + ".txt");
  const GameRun run =
      run_game("--headless --keys '4{wait 6}M{wait 1}' --text '" + text.string() + "'",
               "XDG_DATA_HOME='" + home.string() + "' ");
  std::string screen;
  if (FILE* file = std::fopen(text.c_str(), "r")) {
    char buffer[4096];
    while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, file))
      screen.append(buffer, n);
    std::fclose(file);
  }
  std::filesystem::remove(text);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "korvald: game not saved in " + (home / "korvald" / "KORVALD.GAM").string() +
                         ": " + c.reason + "\n");
  EXPECT_NE(screen.find(std::string("Game not saved: ") + c.reason), std::string::npos) << screen;
  EXPECT_FALSE(std::filesystem::exists(home / "korvald" / "KORVALD.GAM"));
}

INSTANTIATE_TEST_SUITE_P(Disks, SaveOntoARefusingDisk,
                         ::testing::Values(RefusedSaveCase{"full", true, "No space left on device"},
                                           RefusedSaveCase{"read_only", false,
                                                           "Read-only file system"}),
                         [](const auto& info) { return std::string(info.param.name); });

class TextCaptureCutShort : public ::testing::TestWithParam<const char*> {};

// A text capture that could not be written in full leaves no part of itself behind: with no
// room for a single byte (the file size limit at 0), the file is made and then removed. Unlike
// a full disk this needs no mount, so it runs everywhere.
TEST_P(TextCaptureCutShort, LeavesNoFileBehind) {
  const std::filesystem::path file =
      std::filesystem::path(::testing::TempDir()) /
      ("korvald-cut-" + std::to_string(::getpid()) + "-" + (GetParam() + 2));
  std::filesystem::remove(file);
  const GameRun run = run_game(
      std::string("--headless --keys '4{wait 5}' ") + GetParam() + " '" + file.string() + "'",
      "trap '' XFSZ; ulimit -f 0; ");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  EXPECT_NE(run.err.find("korvald: cannot write " + file.string()), std::string::npos) << run.err;
  EXPECT_FALSE(std::filesystem::exists(file)) << file;
}

INSTANTIATE_TEST_SUITE_P(Captures, TextCaptureCutShort,
                         ::testing::Values("--tones", "--text", "--companion", "--wav"),
                         [](const auto& info) { return std::string(info.param + 2); });

}  // namespace
