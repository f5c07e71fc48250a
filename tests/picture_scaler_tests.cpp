#include <gtest/gtest.h>
#include <png.h>

#include <vector>

#include "platform/picture_scaler.h"
#include "platform/png_capture.h"
#include "test_support.h"

namespace korvald {
namespace {

// The two pointers select the vector's range constructor, so the result is a copy that later
// drawing on the screen cannot change.
std::vector<std::uint8_t> screen_pixels(const Screen& screen) {
  return {screen.pixel_data(), screen.pixel_data() + Screen::WIDTH * Screen::HEIGHT};
}

std::vector<std::uint32_t> render_all(const PictureScaler& scaler,
                                      const std::vector<std::uint8_t>& pixels,
                                      int scanline_every = 0) {
  std::vector<std::uint32_t> picture(static_cast<std::size_t>(scaler.width() * scaler.height()));
  scaler.render_rows(pixels.data(), 0, scaler.height() - 1,
                     reinterpret_cast<std::uint8_t*>(picture.data()), scaler.width() * 4, {},
                     scanline_every);
  return picture;
}

TEST(AreaTaps, WholeFactorsCopyAndOthersBlendOnlyWhereTwoPixelsMeet) {
  // A tap names a screen pixel and its weight out of 256; the remainder goes to the next pixel.
  // With four rows shown as five, row 1 covers 0.8 to 1.6: a quarter of that lies in pixel 0,
  // giving {0, 64}.
  EXPECT_EQ(area_taps(2, 4), (std::vector<ScaleTap>{{0, 256}, {0, 256}, {1, 256}, {1, 256}}));
  // Five picture rows for four screen rows: rows 1 to 3 straddle a boundary.
  EXPECT_EQ(area_taps(4, 5),
            (std::vector<ScaleTap>{{0, 256}, {0, 64}, {1, 128}, {2, 192}, {3, 256}}));
}

class PartialRedraw : public ::testing::TestWithParam<std::pair<int, int>> {};

// Redrawing only the rows that show a change must leave the picture a full redraw would give.
TEST_P(PartialRedraw, EqualsAFullRedraw) {
  const auto [width, height] = GetParam();
  PictureScaler scaler;
  scaler.resize(width, height);
  Screen before;
  before.box(60, 2, 259, 150, 1);
  Screen after = before;
  after.box(100, 41, 140, 57, 2);  // rows that begin and end inside picture rows
  after.dot(319, 199, 3);          // the last pixel
  after.dot(0, 0, 3);              // and the first
  // Starts from the old screen, so a changed row that rows_showing fails to report keeps its stale
  // pixels and breaks the final comparison.
  std::vector<std::uint32_t> picture = render_all(scaler, screen_pixels(before));
  const std::vector<std::uint8_t> changed = screen_pixels(after);
  for (const auto& [first, last] : {std::pair{41, 57}, std::pair{199, 199}, std::pair{0, 0}}) {
    const auto [top, bottom] = scaler.rows_showing(first, last);
    ASSERT_LE(top, bottom);
    // The destination points at row top, not at the start of the picture; render_rows writes its
    // first requested row there.
    scaler.render_rows(changed.data(), top, bottom,
                       reinterpret_cast<std::uint8_t*>(picture.data() + top * width), width * 4,
                       {});
  }
  EXPECT_EQ(picture, render_all(scaler, changed));
}

INSTANTIATE_TEST_SUITE_P(PictureSizes, PartialRedraw,
                         ::testing::Values(std::pair{320, 240}, std::pair{640, 480},
                                           std::pair{1280, 960}, std::pair{333, 250},
                                           std::pair{1600, 1200}, std::pair{320, 200}));

TEST(PictureScaler, AWholeScaleShowsThePaletteUnblended) {
  PictureScaler scaler;
  scaler.resize(1600, 1200);
  Screen screen;
  screen.box(0, 0, 319, 199, 2);
  screen.dot(5, 7, 3);
  const std::vector<std::uint32_t> picture = render_all(scaler, screen_pixels(screen));
  // Packs opaque alpha into the highest byte, then red, green and blue downwards, to match the
  // rendered pixels.
  const auto rgb = [](int colour) {
    return 0xFF000000u | PALETTE[colour].r << 16 | PALETTE[colour].g << 8 | PALETTE[colour].b;
  };
  // At 1600x1200 a screen pixel is 5 wide and 6 high, so dot (5, 7) fills columns 25 to 29 and
  // rows 42 to 47. The probes take its first corner, its last corner and the row just below, 48.
  EXPECT_EQ(picture[(7 * 6) * 1600 + 5 * 5], rgb(3));
  EXPECT_EQ(picture[(7 * 6 + 5) * 1600 + 5 * 5 + 4], rgb(3));
  EXPECT_EQ(picture[(7 * 6 + 6) * 1600 + 5 * 5], rgb(2));
}

struct LookCase {
  int width, height;
  int dark_every;  // 0: too small for the look
};

class ScanlineLook : public ::testing::TestWithParam<LookCase> {};

// The last row of every picture unit row keeps 160/256 of each channel's light, blended rows and
// columns included; every other row is the plain picture, and a redraw of a few rows draws them
// as the whole picture has them.
TEST_P(ScanlineLook, DarkensTheLastRowOfEachUnitAndNothingElse) {
  const LookCase& c = GetParam();
  ASSERT_EQ(scanline_period(c.height, 240), c.dark_every);
  PictureScaler scaler;
  scaler.resize(c.width, c.height);
  Screen screen;
  screen.box(0, 0, 319, 199, 3);
  screen.box(60, 2, 259, 150, 1);
  screen.box(100, 41, 140, 57, 2);
  const std::vector<std::uint8_t> pixels = screen_pixels(screen);
  const std::vector<std::uint32_t> plain = render_all(scaler, pixels);
  std::vector<std::uint32_t> look = render_all(scaler, pixels, c.dark_every);
  const auto dimmed = [](std::uint32_t pixel) {
    std::uint32_t out = pixel & 0xFF000000u;
    for (int shift : {0, 8, 16}) out |= ((((pixel >> shift) & 0xFF) * 160 + 128) >> 8) << shift;
    return out;
  };
  int dark_rows = 0;
  for (int y = 0; y < c.height; ++y) {
    const bool dark = c.dark_every > 0 && y % c.dark_every == c.dark_every - 1;
    dark_rows += dark;
    for (int x = 0; x < c.width; ++x) {
      const std::size_t i = static_cast<std::size_t>(y * c.width + x);
      ASSERT_EQ(look[i], dark ? dimmed(plain[i]) : plain[i]) << "x " << x << ", y " << y;
    }
  }
  EXPECT_EQ(dark_rows, c.dark_every > 0 ? 240 : 0);
  const auto [top, bottom] = scaler.rows_showing(41, 57);
  std::vector<std::uint32_t> redrawn = look;
  std::fill(redrawn.begin() + top * c.width, redrawn.begin() + (bottom + 1) * c.width, 0u);
  scaler.render_rows(pixels.data(), top, bottom,
                     reinterpret_cast<std::uint8_t*>(redrawn.data() + top * c.width), c.width * 4,
                     {}, c.dark_every);
  EXPECT_EQ(redrawn, look);
}

INSTANTIATE_TEST_SUITE_P(PictureSizes, ScanlineLook,
                         ::testing::Values(LookCase{960, 720, 3}, LookCase{1280, 960, 4},
                                           LookCase{1600, 1200, 5}, LookCase{640, 480, 0},
                                           LookCase{320, 240, 0}));

// A screenshot the player asked to take the look is the window's picture of its size, pixel for
// pixel; without it, the plain picture.
TEST(ScanlineLook, AScreenshotWithTheLookIsTheWindowsPicture) {
  Screen screen;
  screen.box(0, 0, 319, 199, 3);
  screen.box(60, 2, 259, 150, 1);
  screen.box(100, 41, 140, 57, 2);
  PictureScaler scaler;
  scaler.resize(1600, 1200);
  const auto dir = testing::fresh_temp_dir("look-shot");
  for (bool look : {false, true}) {
    const auto file = dir / (look ? "look.png" : "plain.png");
    ASSERT_EQ(write_picture_png(screen, file, look), std::nullopt);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, file.c_str()));
    image.format = PNG_FORMAT_BGRA;  // the bytes of the scaler's pixels, blue first
    std::vector<std::uint32_t> read(PNG_IMAGE_SIZE(image) / 4);
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, read.data(), 0, nullptr));
    ASSERT_EQ(image.width, 1600u);
    EXPECT_EQ(read, render_all(scaler, screen_pixels(screen), look ? 5 : 0)) << look;
  }
}

TEST(OverlayNotice, WritesOnlyTheBottomTextRow) {
  Screen screen;
  screen.box(0, 0, 319, 199, 1);
  std::vector<std::uint8_t> pixels = screen_pixels(screen);
  // The background is colour 1 throughout, so a stray write above row 192 shows up, and the colour
  // 3 counted below can come only from the notice.
  overlay_notice(pixels.data(), "Sound off (F9)");
  for (int y = 0; y < Screen::HEIGHT - 8; ++y)
    for (int x = 0; x < Screen::WIDTH; ++x) ASSERT_EQ(pixels[y * Screen::WIDTH + x], 1);
  int lit = 0;
  for (int i = (Screen::HEIGHT - 8) * Screen::WIDTH; i < Screen::WIDTH * Screen::HEIGHT; ++i)
    lit += pixels[i] == 3;
  EXPECT_GT(lit, 0);
}

}  // namespace
}  // namespace korvald
