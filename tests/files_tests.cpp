// The files the game reads and writes, when they are not what they should be: links planted
// where the save goes, pipes, devices and folders under data-file names.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/saved_game.h"
#include "game/text_screens.h"
#include "platform/files.h"
#include "test_support.h"

namespace korvald {
namespace {

namespace fs = std::filesystem;
using testing::fresh_temp_dir;

std::string content_of(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void write_file(const fs::path& path, const std::string& content) {
  std::ofstream(path, std::ios::binary) << content;
}

fs::path own_new_file(const fs::path& target) {
  return target.string() + ".new-" + std::to_string(::getpid());
}

TEST(SavingFiles, APlantedLinkIsNeverWrittenThrough) {
  const fs::path dir = fresh_temp_dir("planted");
  const fs::path victim = dir / "victim.txt";
  write_file(victim, "precious");
  fs::create_symlink(victim, own_new_file(dir / "KORVALD.GAM"));

  Files files(dir, dir);
  EXPECT_TRUE(files.write_saved("KORVALD.GAM", "the game"));
  EXPECT_EQ(content_of(victim), "precious");
  EXPECT_EQ(content_of(dir / "KORVALD.GAM"), "the game");
  EXPECT_FALSE(fs::is_symlink(dir / "KORVALD.GAM"));
  EXPECT_FALSE(fs::exists(fs::symlink_status(own_new_file(dir / "KORVALD.GAM"))));
}

// A saved game kept elsewhere through a link (as dotfile managers make) stays there: the file
// behind the link is replaced whole, in its own folder, and the link stays a link.
TEST(SavingFiles, ALinkAsTheSaveItselfIsFollowedAndKept) {
  const fs::path dir = fresh_temp_dir("linked-save");
  const fs::path elsewhere = fresh_temp_dir("linked-save-target") / "my.gam";
  write_file(elsewhere, "the old game");
  fs::create_symlink(elsewhere, dir / "KORVALD.GAM");

  EXPECT_TRUE(Files(dir, dir).write_saved("KORVALD.GAM", "the game"));
  EXPECT_TRUE(fs::is_symlink(dir / "KORVALD.GAM"));
  EXPECT_EQ(fs::read_symlink(dir / "KORVALD.GAM"), elsewhere);
  EXPECT_EQ(content_of(elsewhere), "the game");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), {}), 1) << "nothing left beside the link";
  EXPECT_EQ(std::distance(fs::directory_iterator(elsewhere.parent_path()), {}), 1);
}

TEST(SavingFiles, ALinkToNothingIsLeftAloneAndSaysSo) {
  const fs::path dir = fresh_temp_dir("dangling-save");
  fs::create_symlink(dir / "gone" / "my.gam", dir / "KORVALD.GAM");
  std::string failure;
  EXPECT_FALSE(Files(dir, dir).write_saved("KORVALD.GAM", "the game", &failure));
  EXPECT_EQ(failure, "a link to nothing");
  EXPECT_TRUE(fs::is_symlink(dir / "KORVALD.GAM"));
}

// What a crash leaves is cleared by the next save; a new file of a program still running (this
// one's parent stands for it) is its own, never touched.
TEST(SavingFiles, LeftoversOfGoneWritersAreClearedAndOthersKept) {
  const fs::path dir = fresh_temp_dir("stale");
  write_file(dir / "KORVALD.GAM.new", "half a game from an older version");
  const pid_t gone = ::fork();
  if (gone == 0) ::_exit(0);
  ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
  const fs::path crashed = dir / ("KORVALD.GAM.new-" + std::to_string(gone));
  const fs::path running = dir / ("KORVALD.GAM.new-" + std::to_string(::getppid()));
  write_file(crashed, "half a game from a crash");
  write_file(running, "half a game being written");

  EXPECT_TRUE(Files(dir, dir).write_saved("KORVALD.GAM", "the game"));
  EXPECT_EQ(content_of(dir / "KORVALD.GAM"), "the game");
  EXPECT_FALSE(fs::exists(crashed));
  EXPECT_EQ(content_of(running), "half a game being written");
}

// What stands under a file's name, and what reading it gives.
enum class Planted { FIFO, FOLDER, LINK_TO_DEV_ZERO, LINK_TO_FILE };

struct ReadCase {
  const char* name;
  Planted planted;
  bool readable;
};

class ReadingFiles : public ::testing::TestWithParam<ReadCase> {};

void plant(const fs::path& path, Planted planted) {
  switch (planted) {
    case Planted::FIFO:
      ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
      break;
    case Planted::FOLDER:
      fs::create_directory(path);
      break;
    case Planted::LINK_TO_DEV_ZERO:
      fs::create_symlink("/dev/zero", path);
      break;
    case Planted::LINK_TO_FILE:
      write_file(path.string() + ".real", "4 5 6");
      fs::create_symlink(path.string() + ".real", path);
      break;
  }
}

// A pipe would block the game for ever and a device would fill the memory: only a regular file
// (a link to one is fine) is read, and the game answers as for a missing file.
TEST_P(ReadingFiles, OnlyRegularFilesAreRead) {
  const fs::path dir = fresh_temp_dir("read");
  plant(dir / "KORVALD.GAM", GetParam().planted);
  Files files(dir, dir);
  ::alarm(20);  // a read that blocks ends the test instead of hanging it
  const auto saved = files.read_saved("KORVALD.GAM");
  const auto data = files.read_data("KORVALD.GAM");
  ::alarm(0);
  EXPECT_EQ(saved.has_value(), GetParam().readable);
  EXPECT_EQ(data.has_value(), GetParam().readable);
  if (GetParam().readable) {
    EXPECT_EQ(*saved, "4 5 6");
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadingFiles,
                         ::testing::Values(ReadCase{"fifo", Planted::FIFO, false},
                                           ReadCase{"folder", Planted::FOLDER, false},
                                           ReadCase{"dev_zero", Planted::LINK_TO_DEV_ZERO, false},
                                           ReadCase{"link", Planted::LINK_TO_FILE, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReadingFiles, AFolderNamedLikeAScreenIsNotFound) {
  const fs::path dir = fresh_temp_dir("screen-folder");
  fs::create_directory(dir / "KORVALD.SC1");
  try {
    read_text_screen(Files(dir, dir), "KORVALD.SC1");
    FAIL() << "a folder was read as a screen";
  } catch (const DataFileError& error) {
    EXPECT_EQ(error.message, "File not found");
  }
}

// Nothing the game reads whole comes near the cap: a larger file is refused, never cut, and a
// screen or a book says so instead of reading its first megabyte as if it were all.
TEST(ReadingFiles, AFileOverTheCapIsRefusedNotCut) {
  const fs::path dir = fresh_temp_dir("huge");
  write_file(dir / "KORVALD.OB2", "1, 2\r\n");
  fs::resize_file(dir / "KORVALD.OB2", MAX_READ_BYTES + 1);  // the rest reads as zero bytes
  write_file(dir / "KORVALD.SC1", "1, 2\r\n");
  fs::resize_file(dir / "KORVALD.SC1", MAX_READ_BYTES);
  const Files files(dir, dir);
  const WholeFile huge = files.load_data("KORVALD.OB2");
  EXPECT_FALSE(huge.text);
  EXPECT_EQ(huge.failure, ReadFailure::too_large);
  try {
    read_text_screen(files, "KORVALD.OB2");
    FAIL() << "a file over the cap was read as a screen";
  } catch (const DataFileError& error) {
    EXPECT_EQ(error.message, "File too large");
  }
  const auto at_cap = files.read_data("KORVALD.SC1");
  ASSERT_TRUE(at_cap);
  EXPECT_EQ(at_cap->size(), MAX_READ_BYTES);
}

// Files without a natural size are read piece by piece, to their very end.
TEST(ReadingFiles, PiecesReachTheEndOfAFileOfAnySize) {
  const fs::path dir = fresh_temp_dir("pieces");
  write_file(dir / "long.txt", std::string(3 * MAX_READ_BYTES, 'x') + "end");
  std::size_t total = 0;
  std::string tail;
  EXPECT_FALSE(read_in_pieces(dir / "long.txt", true, [&](std::string_view piece) {
    total += piece.size();
    tail = std::string(piece.substr(piece.size() >= 3 ? piece.size() - 3 : 0));
    return true;
  }));
  EXPECT_EQ(total, 3 * MAX_READ_BYTES + 3);
  EXPECT_EQ(tail, "end");
  EXPECT_EQ(read_in_pieces(dir, false, [](std::string_view) { return true; }), "Is a directory");
  EXPECT_EQ(read_in_pieces(dir, true, [](std::string_view) { return true; }), "not a regular file");
  EXPECT_EQ(read_in_pieces(dir / "none", true, [](std::string_view) { return true; }),
            "No such file or directory");
}

// A file written for the player either is there whole or is not there at all; a device that
// fails is reported but never removed, and a file the writer did not make is never touched.
TEST(WritingFiles, AFailedFileIsRemovedButNeverADevice) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  {
    OutputFile device("/dev/full");
    EXPECT_FALSE(device.write("anything"));
    EXPECT_FALSE(device.finish());
    EXPECT_EQ(device.failure(), "No space left on device");
  }
  EXPECT_TRUE(fs::is_character_file("/dev/full"));

  const fs::path dir = fresh_temp_dir("output");
  EXPECT_TRUE(write_player_file(dir / "whole.txt", "all of it"));
  EXPECT_EQ(content_of(dir / "whole.txt"), "all of it");
  {
    OutputFile unfinished(dir / "unfinished.txt");
    EXPECT_TRUE(unfinished.write("half"));
  }  // never finished: a session that broke off
  EXPECT_FALSE(fs::exists(dir / "unfinished.txt"));
  {
    OutputFile replaced(dir / "replaced.txt");
    fs::remove(dir / "replaced.txt");
    write_file(dir / "replaced.txt", "someone else's");
  }  // the name no longer holds the writer's file
  EXPECT_EQ(content_of(dir / "replaced.txt"), "someone else's");
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(write_player_file(dir / "no-folder" / "x.txt", "text"));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "korvald: cannot write " +
                                                          (dir / "no-folder" / "x.txt").string() +
                                                          ": No such file or directory\n");
}

// Where a program finds its data: the layouts of a build, the two installs (moved anywhere), and
// installs that lost their data. Each names the folders made under a fresh root, those holding the
// data marked with a star, the program's folder, and the folder that must be chosen.
struct DataLayout {
  const char* name;
  std::vector<std::string> folders;
  const char* program;
  const char* expected;
};

class FindingData : public ::testing::TestWithParam<DataLayout> {};

TEST_P(FindingData, TheProgramFindsItsDataRelativeToItself) {
  const fs::path root = fresh_temp_dir(std::string("layout-") + GetParam().name);
  for (std::string folder : GetParam().folders) {
    const bool holds_data = folder.back() == '*';
    if (holds_data) folder.pop_back();
    fs::create_directories(root / folder);
    if (holds_data) write_file(root / folder / "KORVALD.SC1", "screen");
  }
  EXPECT_EQ(Files::data_dir_for(root / GetParam().program), root / GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, FindingData,
    ::testing::Values(DataLayout{"build", {"build*"}, "build", "build"},
                      DataLayout{"games_install",
                                 {"usr/games", "usr/share/games/korvald*"},
                                 "usr/games",
                                 "usr/share/games/korvald"},
                      DataLayout{"bin_install",
                                 {"opt/bin", "opt/share/korvald*"},
                                 "opt/bin",
                                 "opt/share/korvald"},
                      DataLayout{"beside_first", {"bin*", "share/games/korvald*"}, "bin", "bin"},
                      DataLayout{"games_before_plain",
                                 {"bin", "share/games/korvald*", "share/korvald*"},
                                 "bin",
                                 "share/games/korvald"},
                      DataLayout{"lost_data_named_in_the_install",
                                 {"usr/games", "usr/share/games/korvald"},
                                 "usr/games",
                                 "usr/share/games/korvald"},
                      DataLayout{"no_data_anywhere", {"bin"}, "bin", "bin"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace korvald
