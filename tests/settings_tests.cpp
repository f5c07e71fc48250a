#include <gtest/gtest.h>

#include <fstream>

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
      "  scale=4  \n");
  Settings expected;
  expected.scale = 4;
  expected.renderer = Renderer::accelerated;
  EXPECT_EQ(parsed.settings, expected);
  EXPECT_EQ(parsed.ignored_lines, 4);
}

TEST(Settings, TheCommandLineChangesOnlyWhatItNames) {
  const Settings kept{2, true, true, Renderer::accelerated};
  SettingsOverride command_line;
  command_line.mute = false;
  command_line.scale = 5;
  const Settings run = command_line.applied_to(kept);
  EXPECT_EQ(run, (Settings{5, true, false, Renderer::accelerated}));
  EXPECT_EQ(SettingsOverride{}.applied_to(kept), kept);
}

class SettingsFileTest : public ::testing::Test {
 protected:
  std::filesystem::path dir = testing::fresh_temp_dir("settings");
  SettingsFile file{dir / "korvald" / "korvald.cfg"};
};

TEST_F(SettingsFileTest, NoFileGivesTheGameAsItAlwaysWas) {
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(file.load(), Settings{});
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

TEST_F(SettingsFileTest, WhatIsSavedIsLoaded) {
  const Settings settings{3, true, true, Renderer::software};
  ASSERT_TRUE(file.save(settings));
  EXPECT_EQ(file.load(), settings);
}

TEST_F(SettingsFileTest, ADamagedFileWarnsOnceAndKeepsTheGoodLines) {
  std::filesystem::create_directories(file.path().parent_path());
  std::ofstream(file.path()) << "scale = 2\nmute = loud\n\x01\x02garbage\nfullscreen = yes\n";
  ::testing::internal::CaptureStderr();
  const Settings loaded = file.load();
  const std::string warning = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ((Settings{2, true, false, Renderer::software}), loaded);
  EXPECT_EQ(std::count(warning.begin(), warning.end(), '\n'), 1) << warning;
  EXPECT_NE(warning.find("2 damaged or unknown lines"), std::string::npos) << warning;
}

TEST_F(SettingsFileTest, TheFolderIsFoundThroughTheEnvironment) {
  const char* old = std::getenv("XDG_CONFIG_HOME");
  const std::string saved = old ? old : "";
  setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
  EXPECT_EQ(SettingsFile::locate().path(), dir / "korvald" / "korvald.cfg");
  if (old)
    setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
  else
    unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
}  // namespace korvald
