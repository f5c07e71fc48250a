// The files the game reads and writes, when they are not what they should be: links planted
// where the save goes, pipes, devices and folders under data-file names.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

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

TEST(SavingFiles, APlantedLinkIsNeverWrittenThrough) {
  const fs::path dir = fresh_temp_dir("planted");
  const fs::path victim = dir / "victim.txt";
  write_file(victim, "precious");
  fs::create_symlink(victim, dir / "KORVALD.GAM.new");

  Files files(dir, dir);
  EXPECT_TRUE(files.write_saved("KORVALD.GAM", "the game"));
  EXPECT_EQ(content_of(victim), "precious");
  EXPECT_EQ(content_of(dir / "KORVALD.GAM"), "the game");
  EXPECT_FALSE(fs::is_symlink(dir / "KORVALD.GAM"));
  EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "KORVALD.GAM.new")));
}

TEST(SavingFiles, ALinkAsTheSaveItselfIsReplacedNotFollowed) {
  const fs::path dir = fresh_temp_dir("linked-save");
  const fs::path victim = dir / "victim.txt";
  write_file(victim, "precious");
  fs::create_symlink(victim, dir / "KORVALD.GAM");

  EXPECT_TRUE(Files(dir, dir).write_saved("KORVALD.GAM", "the game"));
  EXPECT_EQ(content_of(victim), "precious");
  EXPECT_FALSE(fs::is_symlink(dir / "KORVALD.GAM"));
  EXPECT_EQ(content_of(dir / "KORVALD.GAM"), "the game");
}

TEST(SavingFiles, AStaleTemporaryFileIsReplaced) {
  const fs::path dir = fresh_temp_dir("stale");
  write_file(dir / "KORVALD.GAM.new", "half a game from a crash");
  EXPECT_TRUE(Files(dir, dir).write_saved("KORVALD.GAM", "the game"));
  EXPECT_EQ(content_of(dir / "KORVALD.GAM"), "the game");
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

// Nothing the game reads comes near the cap; a larger file is read only up to it.
TEST(ReadingFiles, AHugeFileIsReadOnlyUpToTheCap) {
  const fs::path dir = fresh_temp_dir("huge");
  write_file(dir / "KORVALD.OB2", "1, 2\r\n");
  fs::resize_file(dir / "KORVALD.OB2", 4 * MAX_READ_BYTES);  // the rest reads as zero bytes
  const auto text = Files(dir, dir).read_data("KORVALD.OB2");
  ASSERT_TRUE(text);
  EXPECT_EQ(text->size(), MAX_READ_BYTES);
  EXPECT_EQ(text->substr(0, 6), "1, 2\r\n");
}

}  // namespace
}  // namespace korvald
