#pragma once
// The 320x200 screen turned into a picture of any size by averaging areas: crisp where a screen
// pixel covers whole picture pixels, one blended picture row or column where two screen pixels
// meet inside it. The window's own drawing uses it, so it can redraw only the rows that changed.

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/screen.h"

namespace korvald {

// How one picture pixel along an axis takes from the screen: `weight` 256ths from pixel
// `first`, the rest from the next.
struct ScaleTap {
  int first = 0;
  int weight = 256;
  friend bool operator==(const ScaleTap&, const ScaleTap&) = default;
};

std::vector<ScaleTap> area_taps(int screen_size, int picture_size);

// Where the colour channels sit in a 32-bit pixel.
struct PixelPacking {
  int red_shift = 16, green_shift = 8, blue_shift = 0;
  std::uint32_t opaque = 0xFF000000u;
};

// The monitor's look, a tube's lines: in a picture at least SCANLINE_SMALLEST_SCALE times its
// 320x240 units, the last window row of every unit row keeps SCANLINE_LIGHT 256ths of its
// light. Smaller pictures have no room for a line between rows and stay plain pixels.
constexpr int SCANLINE_SMALLEST_SCALE = 3;
constexpr int SCANLINE_LIGHT = 160;

// How often a row is darkened in a picture `height` window rows tall, of `unit_rows` units:
// every that many rows, or 0 for none.
int scanline_period(int height, int unit_rows);

class PictureScaler {
 public:
  void resize(int width, int height);
  int width() const { return static_cast<int>(columns_.size()); }
  int height() const { return static_cast<int>(rows_.size()); }

  // Picture rows [first, last] from the screen's colour indexes (Screen::WIDTH per row), into
  // 32-bit pixels; `out` is where picture row `first` starts, `pitch` the bytes between rows.
  // With a `scanline_every` of N > 0, every Nth picture row is a tube's dark line.
  void render_rows(const std::uint8_t* screen, int first, int last, std::uint8_t* out, int pitch,
                   const PixelPacking& packing, int scanline_every = 0) const;
  // The picture rows that show something of screen rows [first, last], as [first, last].
  std::pair<int, int> rows_showing(int first_screen_row, int last_screen_row) const;

 private:
  std::vector<ScaleTap> columns_, rows_;
};

// Writes a short notice over the bottom text row of a copy of the screen, which the game never
// prints on: the window shows it for a moment, the screen itself is untouched.
void overlay_notice(std::uint8_t* pixels, std::string_view text);

}  // namespace korvald
