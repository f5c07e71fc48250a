// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
// The web page's icons are kept in the sources, since the page's build has no PNG writer; they
// must stay the desktop icon's drawing at their sizes.

#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "test_support.h"

namespace {

// A PNG file's pixels as RGBA, or nothing when it cannot be read.
std::vector<png_byte> rgba_pixels(const std::filesystem::path& file, png_uint_32& width,
                                  png_uint_32& height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, file.c_str())) return {};
  image.format = PNG_FORMAT_RGBA;
  std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return {};
  width = image.width;
  height = image.height;
  return pixels;
}

// A size, and whether the icon is the one a phone may cut to any shape.
struct IconCase {
  int size;
  bool maskable;
};

class PageIcon : public ::testing::TestWithParam<IconCase> {};

TEST_P(PageIcon, IsTheIconDrawingAtItsSize) {
  const auto [size, maskable] = GetParam();
  const std::string name =
      std::string("korvald-") + (maskable ? "maskable-" : "") + std::to_string(size) + ".png";
  const std::filesystem::path kept = std::filesystem::path(KORVALD_PAGE_ICONS) / name;
  const std::filesystem::path drawn = korvald::testing::fresh_temp_dir("page-icon") / "korvald.png";
  const std::string options = maskable ? "--maskable " : "";
  const std::string command = std::string("'") + KORVALD_ICON_PATH + "' " + options + "'" +
                              drawn.string() + "' " + std::to_string(size);
  ASSERT_EQ(std::system(command.c_str()), 0) << command;

  png_uint_32 kept_width = 0, kept_height = 0, drawn_width = 0, drawn_height = 0;
  const auto kept_pixels = rgba_pixels(kept, kept_width, kept_height);
  const auto drawn_pixels = rgba_pixels(drawn, drawn_width, drawn_height);
  ASSERT_FALSE(drawn_pixels.empty());
  EXPECT_EQ(kept_width, drawn_width);
  EXPECT_EQ(kept_height, drawn_height);
  EXPECT_TRUE(kept_pixels == drawn_pixels)
      << kept << " is not what korvald-icon draws now; draw it again with: korvald-icon " << options
      << kept << " " << size;
  if (maskable) {
    // Opaque to the corners, or the phone's shape shows a hole.
    for (std::size_t i = 3; i < drawn_pixels.size(); i += 4) ASSERT_EQ(drawn_pixels[i], 255);
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, PageIcon,
                         ::testing::Values(IconCase{32, false}, IconCase{180, false},
                                           IconCase{192, false}, IconCase{512, false},
                                           IconCase{512, true}));

}  // namespace
