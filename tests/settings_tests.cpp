#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "backends/sdl/settings.h"
#include "test_support.h"

namespace korvald {
namespace {

TEST(Settings, EverySettingSurvivesTheFile) {
  const Settings cases[] = {
      {},
      {3, true, true, Renderer::accelerated},
      {MAX_SCALE, false, true, Renderer::software},
      {1, true, false, Renderer::software},
      {2, false, false, Renderer::software, true},
      {4, false, false, Renderer::software, false, ToneSound::raw},
      {3, false, false, Renderer::software, false, ToneSound::speaker, true},
      {3, false, false, Renderer::software, false, ToneSound::speaker, true, true},
  };
  for (const Settings& settings : cases) {
    const ParsedSettings parsed = parse_settings(settings_text(settings));
    EXPECT_EQ(parsed.settings, settings) << settings_text(settings);
    EXPECT_EQ(parsed.ignored_lines, 0);
  }
}

TEST(Settings, DamagedAndUnknownLinesKeepTheirDefaults) {
  const ParsedSettings parsed = parse_settings(
      "# a comment\n"
      "\n"
      "scale = 17\n"
      "mute = perhaps\n"
      "colour = green\n"
      "fullscreen yes\n"
      "renderer = accelerated\r\n"
      "tones = squeaky\n"
      "  scale=4  \n");
  Settings expected;
  expected.scale = 4;
  expected.renderer = Renderer::accelerated;
  EXPECT_EQ(parsed.settings, expected);
  EXPECT_EQ(parsed.ignored_lines, 5);
}

TEST(Settings, TheCommandLineChangesOnlyWhatItNames) {
  const Settings kept{2, true, true, Renderer::accelerated};
  SettingsOverride command_line;
  // An override of false must count as given, unlike one left unset: mute goes from true to false
  // here, while fullscreen and renderer, never named, come through from kept.
  command_line.mute = false;
  command_line.scale = 5;
  const Settings run = command_line.applied_to(kept);
  EXPECT_EQ(run, (Settings{5, true, false, Renderer::accelerated}));
  EXPECT_EQ(SettingsOverride{}.applied_to(kept), kept);
}

class SettingsFileTest : public ::testing::Test {
 protected:
  // Must stay declared before file: members are initialised in declaration order, and file builds
  // its path from dir.
  std::filesystem::path dir = testing::fresh_temp_dir("settings");
  SettingsFile file{dir / "korvald" / "korvald.cfg"};
};

TEST_F(SettingsFileTest, NoFileGivesTheGameAsItAlwaysWas) {
  ::testing::internal::CaptureStderr();
  // A missing file is an ordinary first start, so it yields the defaults silently, unlike the
  // unreadable cases below, which must warn.
  EXPECT_EQ(file.load(), Settings{});
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

TEST_F(SettingsFileTest, WhatIsSavedIsLoaded) {
  const Settings settings{3, true, true, Renderer::software};
  // The test does not create the korvald folder first, so save has to manage without it.
  ASSERT_TRUE(file.save(settings));
  EXPECT_EQ(file.load(), settings);
}

TEST_F(SettingsFileTest, ADamagedFileWarnsOnceAndKeepsTheGoodLines) {
  std::filesystem::create_directories(file.path().parent_path());
  // The temporary stream closes at the end of this statement, so the text is on disk before load
  // runs. Lines two and three are the bad ones; the good line after them shows that reading goes
  // on past damage.
  std::ofstream(file.path()) << "scale = 2\nmute = loud\n\x01\x02garbage\nfullscreen = yes\n";
  ::testing::internal::CaptureStderr();
  const Settings loaded = file.load();
  const std::string warning = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ((Settings{2, true, false, Renderer::software}), loaded);
  EXPECT_EQ(std::count(warning.begin(), warning.end(), '\n'), 1) << warning;
  EXPECT_NE(warning.find("2 damaged or unknown lines"), std::string::npos) << warning;
}

// What stands under the settings file's name, when it cannot be read.
enum class Unreadable { NO_RIGHT, FIFO, DANGLING_LINK, LINK_TO_DEV_ZERO, FOLDER, TOO_LARGE };

// The name becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores.
struct UnreadableCase {
  const char* name;
  Unreadable planted;
};

// WithParamInterface adds only the parameter; TestWithParam would bring in a second
// ::testing::Test base beside the fixture's.
class UnreadableSettings : public SettingsFileTest,
                           public ::testing::WithParamInterface<UnreadableCase> {};

// Describes what stands at a path without opening it, so a FIFO or an endless device cannot block
// it. symlink_status looks at the link itself, and the text adds a regular file's size or a link's
// target: the ten bytes of "scale = 2\n" end in ":10". The type number depends on the library, so
// results are only fit for comparing with each other.
std::string kind_of(const std::filesystem::path& path) {
  const auto status = std::filesystem::symlink_status(path);
  std::string kind = std::to_string(static_cast<int>(status.type()));
  if (status.type() == std::filesystem::file_type::regular)
    kind += ":" + std::to_string(std::filesystem::file_size(path));
  if (status.type() == std::filesystem::file_type::symlink)
    kind += ":" + std::filesystem::read_symlink(path).string();
  return kind;
}

// What the game does with its settings in a run: loads them, then saves twice.
struct PlayOutcome {
  bool loaded_defaults = false, first_saved = false, second_saved = false, left_alone = false;
  bool could_not_drop_root = false;
};

PlayOutcome played(SettingsFile& file) {
  PlayOutcome outcome;
  outcome.loaded_defaults = file.load() == Settings{};
  outcome.first_saved = file.save(Settings{3, true, true, Renderer::accelerated});
  outcome.second_saved = file.save(Settings{4, false, true, Renderer::software});
  outcome.left_alone = file.left_alone();
  return outcome;
}

// The same in a child that has given up root for nobody's user and group; its outcome comes back
// as its exit status.
PlayOutcome played_as_nobody(SettingsFile& file) {
  constexpr uid_t NOBODY = 65534;
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    if (::setgroups(0, nullptr) != 0 || ::setgid(NOBODY) != 0 || ::setuid(NOBODY) != 0 ||
        ::geteuid() == 0)
      ::_exit(1 << 4);
    const PlayOutcome outcome = played(file);
    std::fflush(nullptr);
    ::_exit(outcome.loaded_defaults | outcome.first_saved << 1 | outcome.second_saved << 2 |
            outcome.left_alone << 3);
  }
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
    return {.could_not_drop_root = true};
  const int bits = WEXITSTATUS(status);
  return {(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0, (bits & 8) != 0, (bits & 16) != 0};
}

// The player's file is told about once and never replaced by the defaults the game fell back on.
TEST_P(UnreadableSettings, IsReportedOnceAndNeverOverwritten) {
  namespace fs = std::filesystem;
  const fs::path& path = file.path();
  fs::create_directories(path.parent_path());
  switch (GetParam().planted) {
    case Unreadable::NO_RIGHT:
      std::ofstream(path) << "scale = 2\n";
      fs::permissions(path, fs::perms::none);
      break;
    case Unreadable::FIFO:
      ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
      break;
    case Unreadable::DANGLING_LINK:
      fs::create_symlink(dir / "gone.cfg", path);
      break;
    case Unreadable::LINK_TO_DEV_ZERO:
      fs::create_symlink("/dev/zero", path);
      break;
    case Unreadable::FOLDER:
      fs::create_directory(path);
      break;
    case Unreadable::TOO_LARGE:
      std::ofstream(path) << "scale = 2\n";
      fs::resize_file(path, 2 * MAX_READ_BYTES);
      break;
  }
  const std::string before = kind_of(path);
  ::testing::internal::CaptureStderr();
  ::alarm(20);  // a read that blocks ends the test instead of hanging it
  // Root reads a file of mode 000, so the game meets that file as a player does, in a child that
  // runs as nobody.
  const PlayOutcome outcome = GetParam().planted == Unreadable::NO_RIGHT && ::geteuid() == 0
                                  ? played_as_nobody(file)
                                  : played(file);
  ::alarm(0);
  const std::string said = ::testing::internal::GetCapturedStderr();
  ASSERT_FALSE(outcome.could_not_drop_root) << "no child as nobody could be started";
  EXPECT_TRUE(outcome.loaded_defaults);
  EXPECT_FALSE(outcome.first_saved);
  EXPECT_FALSE(outcome.second_saved);
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  EXPECT_NE(said.find("cannot read the settings in " + path.string()), std::string::npos) << said;
  EXPECT_TRUE(outcome.left_alone);
  EXPECT_EQ(kind_of(path), before);
  EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "gone.cfg")));
  if (GetParam().planted == Unreadable::NO_RIGHT) fs::permissions(path, fs::perms::owner_all);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnreadableSettings,
    ::testing::Values(UnreadableCase{"no_right", Unreadable::NO_RIGHT},
                      UnreadableCase{"fifo", Unreadable::FIFO},
                      UnreadableCase{"dangling_link", Unreadable::DANGLING_LINK},
                      UnreadableCase{"link_to_dev_zero", Unreadable::LINK_TO_DEV_ZERO},
                      UnreadableCase{"folder", Unreadable::FOLDER},
                      UnreadableCase{"too_large", Unreadable::TOO_LARGE}),
    [](const auto& info) { return std::string(info.param.name); });

// Dotfile managers keep the real file elsewhere and link to it: the file behind the link is
// replaced whole, the link stays, and the file keeps its permissions.
TEST_F(SettingsFileTest, ALinkIsFollowedAndTheFileBehindItReplaced) {
  namespace fs = std::filesystem;
  const fs::path managed = dir / "dotfiles" / "korvald.cfg";
  fs::create_directories(managed.parent_path());
  fs::create_directories(file.path().parent_path());
  std::ofstream(managed) << "# mine\nscale = 2\n";
  // Differs from the 0644 a new file gets under the common umask of 022, so a replacement that
  // ignores the old mode shows up below.
  fs::permissions(managed, fs::perms::owner_read | fs::perms::owner_write);
  // A relative target is resolved from the folder holding the link, not from the working
  // directory: korvald/../dotfiles leads to managed.
  fs::create_symlink("../dotfiles/korvald.cfg", file.path());

  ASSERT_EQ(file.load(), (Settings{2, false, false, Renderer::software}));
  ASSERT_TRUE(file.save(Settings{3, true, false, Renderer::software}));
  // Renaming a new file over the link's own name would leave a regular file here and the managed
  // one stale.
  EXPECT_TRUE(fs::is_symlink(file.path()));
  EXPECT_EQ(fs::read_symlink(file.path()), "../dotfiles/korvald.cfg");
  EXPECT_EQ(file.load(), (Settings{3, true, false, Renderer::software}));
  EXPECT_EQ(fs::status(managed).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  // The empty braces become the end iterator, so the distance is the number of entries in the
  // folder.
  EXPECT_EQ(std::distance(fs::directory_iterator(managed.parent_path()), {}), 1)
      << "a temporary file was left beside the file";
}

// The player's notes and the lines of other versions of the game stay where they were; only the
// lines naming a setting change, and a setting the file lacks is added at its end.
TEST(SettingsText, ARewriteKeepsCommentsAndUnknownLines) {
  const std::string before =
      "# my notes\r\n"
      "\n"
      "scale = 2\r\n"
      "colour = green\n"
      "  mute=maybe\n"
      "# scale = 9\n"
      "fullscreen = no";
  EXPECT_EQ(settings_text(Settings{5, true, true, Renderer::software}, before),
            "# my notes\r\n"
            "\n"
            "scale = 5\r\n"
            "colour = green\n"
            "mute = yes\n"
            "# scale = 9\n"
            "fullscreen = yes\n"
            "renderer = software\n"
            "panel = no\n"
            "tones = speaker\n"
            "scanlines = no\n"
            "scanlines_in_screenshots = no\n");
}

TEST_F(SettingsFileTest, TheFolderIsFoundThroughTheEnvironment) {
  const char* old = std::getenv("XDG_CONFIG_HOME");
  // Copied because setenv may invalidate the pointer getenv returned; afterwards old only tells
  // whether the variable was set, which keeps unset apart from empty.
  const std::string saved = old ? old : "";
  setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
  // EXPECT rather than ASSERT, so a mismatch still reaches the lines that restore the environment
  // for later tests in this process.
  EXPECT_EQ(SettingsFile::locate().path(), dir / "korvald" / "korvald.cfg");
  if (old)
    setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
  else
    unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
}  // namespace korvald
