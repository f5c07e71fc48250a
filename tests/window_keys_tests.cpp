// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
#include <gtest/gtest.h>
#include <png.h>

#include "backends/headless/headless.h"
#include "game/turn_loop.h"
#include "platform/png_capture.h"
#include "test_support.h"

namespace korvald {
namespace {

// What the window writes for each key it records must read back as the same key and wait.
TEST(KeyScriptText, EveryKeyAndWaitReadsBack) {
  // The braces matter most here, because they also delimit named entries such as `{wait 3}` and
  // must not be mistaken for one when they are typed.
  const int codes[] = {'a', 'Z', '5', ' ', '}', '{', ESCAPE_KEY, 13, 9, 8, 0, SCREENSHOT_KEY};
  // The last wait does not fit a signed 32-bit integer, and its single odd microsecond would be
  // lost if the text were rounded.
  const std::int64_t waits_us[] = {0, 1, 1000, 54'945, 999'999, 1'000'000, 3'600'000'001};
  for (const int code : codes) {
    for (const std::int64_t wait_us : waits_us) {
      const std::string text = wait_script_text(wait_us) + key_script_text(code);
      const auto script = parse_key_script(text);
      ASSERT_TRUE(script) << text;
      ASSERT_EQ(script->keys.size(), 1u) << text;
      EXPECT_EQ(script->keys[0].code, code) << text;
      EXPECT_EQ(script->keys[0].wait_us, wait_us) << text;
    }
  }
  EXPECT_EQ(wait_script_text(1'500'000), "{wait 1.5}");
  EXPECT_EQ(wait_script_text(0), "");
}

class ScreenshotKey : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* old = std::getenv("XDG_PICTURES_DIR");
    had_pictures_ = old != nullptr;
    // The value is copied before setenv, which may invalidate the pointer from getenv.
    // `had_pictures_` tells a variable that was unset from one that was empty, so that TearDown
    // restores either state.
    if (old) old_pictures_ = old;
    setenv("XDG_PICTURES_DIR", pictures.c_str(), 1);
  }
  void TearDown() override {
    if (had_pictures_)
      setenv("XDG_PICTURES_DIR", old_pictures_.c_str(), 1);
    else
      unsetenv("XDG_PICTURES_DIR");
  }

  // Plays the keys through the menu to the board; the screen at the end.
  static std::string play(testing::HeadlessGame& session) {
    try {
      program_start(session.game);
    } catch (const ProgramClosed&) {
    }
    return session.screen().text_capture();
  }

  std::vector<std::filesystem::path> shots() const {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(pictures))
      found.push_back(entry.path());
    return found;
  }

  // Created with the fixture object, so the directory exists before SetUp puts its path into the
  // environment.
  std::filesystem::path pictures = testing::fresh_temp_dir("pictures");

 private:
  bool had_pictures_ = false;
  std::string old_pictures_;
};

TEST_F(ScreenshotKey, SavesTheScreenAsAFourThreePictureTheGameNeverSees) {
  testing::HeadlessGame with_shot("{wait 3}4{wait 5}e2e4{wait 2}{f12}");
  testing::HeadlessGame without("{wait 3}4{wait 5}e2e4{wait 2}");
  ::testing::internal::CaptureStdout();
  const std::string screen = play(with_shot);
  const std::string said = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(screen, play(without));

  const auto files = shots();
  ASSERT_EQ(files.size(), 1u);
  EXPECT_TRUE(files[0].filename().string().starts_with("korvald-")) << files[0];
  EXPECT_EQ(files[0].extension(), ".png");
  EXPECT_NE(said.find(files[0].string()), std::string::npos) << said;

  png_image image{};
  // libpng wants the version set in an otherwise zeroed struct before reading begins. The format
  // comes after the header has been read and before PNG_IMAGE_SIZE, which depends on both.
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&image, files[0].c_str()));
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));
  ASSERT_EQ(image.width, 1600u);
  ASSERT_EQ(image.height, 1200u);
  const Screen& shown = with_shot.platform_screen();
  int wrong = 0;
  for (std::uint32_t y = 0; y < image.height; ++y) {
    for (std::uint32_t x = 0; x < image.width; ++x) {
      // Each screen pixel becomes a block 5 wide and 6 high, so 320 by 200 grows to 1600 by 1200.
      // Picture pixel (1599, 1199) maps back to screen pixel (319, 199).
      const Rgb& expected = PALETTE[shown.pixel(x / 5, y / 6)];
      const png_byte* got = &rgb[(y * image.width + x) * 3];
      wrong += got[0] != expected.r || got[1] != expected.g || got[2] != expected.b;
    }
  }
  EXPECT_EQ(wrong, 0);
}

// No wait separates the two keys, so both pictures can carry the same time, and the second must
// not overwrite the first.
TEST_F(ScreenshotKey, TwoInOneSecondKeepBoth) {
  testing::HeadlessGame session("{wait 3}{f12}{f12}");
  ::testing::internal::CaptureStdout();
  play(session);
  ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(shots().size(), 2u);
}

}  // namespace
}  // namespace korvald
