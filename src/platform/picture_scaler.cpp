#include "platform/picture_scaler.h"

#include <algorithm>

#include "platform/font.h"
#include "platform/png_capture.h"

namespace korvald {

namespace {

struct Channels {
  int r, g, b;
};

Channels channels(int colour) {
  const Rgb& rgb = PALETTE[colour & 3];
  return {rgb.r, rgb.g, rgb.b};
}

// The two weights add up to 256, so the shift by 8 divides by their sum and keeps each channel
// within 0 to 255; adding 128 rounds to nearest. Red 85 and red 255 at weight 128 give 43648 >> 8
// = 170.
Channels mix(const Channels& a, const Channels& b, int weight_a) {
  const int weight_b = 256 - weight_a;
  return {(a.r * weight_a + b.r * weight_b + 128) >> 8,
          (a.g * weight_a + b.g * weight_b + 128) >> 8,
          (a.b * weight_a + b.b * weight_b + 128) >> 8};
}

std::uint32_t pack(Channels c, const PixelPacking& packing, bool dark = false) {
  if (dark)
    c = {(c.r * SCANLINE_LIGHT + 128) >> 8, (c.g * SCANLINE_LIGHT + 128) >> 8,
         (c.b * SCANLINE_LIGHT + 128) >> 8};
  return packing.opaque | (static_cast<std::uint32_t>(c.r) << packing.red_shift) |
         (static_cast<std::uint32_t>(c.g) << packing.green_shift) |
         (static_cast<std::uint32_t>(c.b) << packing.blue_shift);
}

}  // namespace

// Picture pixel i covers the screen interval [i * S / P, (i + 1) * S / P); counted in 1/P
// screen pixels to stay exact.
std::vector<ScaleTap> area_taps(int screen_size, int picture_size) {
  std::vector<ScaleTap> taps(static_cast<std::size_t>(std::max(picture_size, 0)));
  for (int i = 0; i < picture_size; ++i) {
    const long long start = static_cast<long long>(i) * screen_size;
    const long long end = start + screen_size;
    const int first = static_cast<int>(start / picture_size);
    const long long boundary = static_cast<long long>(first + 1) * picture_size;
    int weight = 256;
    // A weight below 256 is set only when a next screen pixel exists, so the renderer may read
    // first + 1. With 320 screen and 480 picture pixels, pixel 1 spans 320 to 640, crosses the
    // boundary at 480 and gets (160 * 256 + 160) / 320 = 128.
    if (end > boundary && first + 1 < screen_size)
      weight = static_cast<int>(((boundary - start) * 256 + screen_size / 2) / screen_size);
    taps[static_cast<std::size_t>(i)] = {first, weight};
  }
  return taps;
}

void PictureScaler::resize(int width, int height) {
  columns_ = area_taps(Screen::WIDTH, width);
  rows_ = area_taps(Screen::HEIGHT, height);
}

int scanline_period(int height, int unit_rows) {
  const int scale = unit_rows > 0 ? height / unit_rows : 0;
  return scale >= SCANLINE_SMALLEST_SCALE ? scale : 0;
}

void PictureScaler::render_rows(const std::uint8_t* screen, int first, int last, std::uint8_t* out,
                                int pitch, const PixelPacking& packing, int scanline_every) const {
  std::uint32_t lit[4], dimmed[4];
  for (int colour = 0; colour < 4; ++colour) {
    lit[colour] = pack(channels(colour), packing);
    dimmed[colour] = pack(channels(colour), packing, true);
  }
  Channels line[Screen::WIDTH];
  for (int y = std::max(first, 0); y <= std::min(last, height() - 1); ++y) {
    const bool dark = scanline_every > 0 && y % scanline_every == scanline_every - 1;
    const std::uint32_t* plain = dark ? dimmed : lit;
    const ScaleTap& row_tap = rows_[static_cast<std::size_t>(y)];
    const std::uint8_t* upper = screen + row_tap.first * Screen::WIDTH;
    const std::uint8_t* lower = row_tap.weight < 256 ? upper + Screen::WIDTH : upper;
    auto* target =
        reinterpret_cast<std::uint32_t*>(out + static_cast<std::ptrdiff_t>(y - first) * pitch);
    const bool whole_row = row_tap.weight == 256;
    if (!whole_row)
      for (int x = 0; x < Screen::WIDTH; ++x)
        line[x] = mix(channels(upper[x]), channels(lower[x]), row_tap.weight);
    for (int x = 0; x < width(); ++x) {
      const ScaleTap& tap = columns_[static_cast<std::size_t>(x)];
      if (whole_row && tap.weight == 256) {
        target[x] = plain[upper[tap.first] & 3];
        continue;
      }
      const Channels left = whole_row ? channels(upper[tap.first]) : line[tap.first];
      if (tap.weight == 256) {
        target[x] = pack(left, packing, dark);
        continue;
      }
      const Channels right = whole_row ? channels(upper[tap.first + 1]) : line[tap.first + 1];
      target[x] = pack(mix(left, right, tap.weight), packing, dark);
    }
  }
}

std::pair<int, int> PictureScaler::rows_showing(int first_screen_row, int last_screen_row) const {
  // These start values form an empty range, which render_rows draws as no rows. With 200 screen
  // rows on 300 picture rows, screen row 1 gives {1, 2}, as picture row 1 blends screen rows 0 and
  // 1.
  int first = height(), last = -1;
  for (int y = 0; y < height(); ++y) {
    const ScaleTap& tap = rows_[static_cast<std::size_t>(y)];
    const int bottom = tap.weight < 256 ? tap.first + 1 : tap.first;
    if (bottom >= first_screen_row && tap.first <= last_screen_row) {
      first = std::min(first, y);
      last = y;
    }
  }
  return {first, last};
}

void overlay_notice(std::uint8_t* pixels, std::string_view text) {
  constexpr int TOP = (Screen::ROWS - 1) * 8;
  std::fill(pixels + TOP * Screen::WIDTH, pixels + Screen::HEIGHT * Screen::WIDTH, 0);
  const int length = std::min<int>(static_cast<int>(text.size()), Screen::COLUMNS);
  // Centred in whole cells: 11 characters leave 29 over, so 14 cells or 112 pixels stay blank on
  // the left.
  const int left = (Screen::COLUMNS - length) / 2 * 8;
  for (int i = 0; i < length; ++i) {
    int code = static_cast<unsigned char>(text[static_cast<std::size_t>(i)]);
    if (code < FONT_FIRST_CHAR || code > FONT_LAST_CHAR) code = '?';
    for (int row = 0; row < 8; ++row) {
      const std::uint8_t bits = FONT_8X8[code - FONT_FIRST_CHAR][row];
      std::uint8_t* target = pixels + (TOP + row) * Screen::WIDTH + left + i * 8;
      for (int bit = 0; bit < 8; ++bit) target[bit] = (bits & (0x80 >> bit)) ? 3 : 0;
    }
  }
}

}  // namespace korvald
