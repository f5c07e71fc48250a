// Draws the desktop icon from the game's own figures: a white knight on a dark square, as the
// board shows it, in the 4:3 proportions of the picture.
//
//   korvald-icon OUTPUT.png SIZE

#include <png.h>

#include <charconv>
#include <cstdio>
#include <string_view>
#include <vector>

#include "display/figures.h"
#include "platform/picture_scaler.h"
#include "platform/png_capture.h"
#include "platform/screen.h"

namespace {

using namespace korvald;

// A square of the board: 25 by 19 screen pixels from its anchor (left and bottom edge).
constexpr int SQUARE_WIDTH = 25, SQUARE_HEIGHT = 19;
constexpr int ANCHOR_X = 64, ANCHOR_Y = 148;
constexpr int DARK_SQUARE = 2, WHITE_PIECE = 3, KNIGHT = 2;

struct Rgba {
  double r = 0, g = 0, b = 0;
};

Rgba colour_at(const Screen& screen, int x, int y) {
  const Rgb& c = PALETTE[screen.pixel(ANCHOR_X + x, ANCHOR_Y - SQUARE_HEIGHT + 1 + y)];
  return {double(c.r), double(c.g), double(c.b)};
}

Rgba sample(const Screen& screen, const ScaleTap& column, const ScaleTap& row) {
  Rgba sum;
  for (int dy = 0; dy < 2; ++dy) {
    const double wy = dy == 0 ? row.weight / 256.0 : 1 - row.weight / 256.0;
    for (int dx = 0; dx < 2; ++dx) {
      const double wx = dx == 0 ? column.weight / 256.0 : 1 - column.weight / 256.0;
      if (wx * wy == 0) continue;
      const Rgba c = colour_at(screen, column.first + dx, row.first + dy);
      sum.r += c.r * wx * wy;
      sum.g += c.g * wx * wy;
      sum.b += c.b * wx * wy;
    }
  }
  return sum;
}

bool write_icon(const Screen& screen, const char* path, int size) {
  // A screen pixel is 1.2 times as tall as wide in the picture.
  const int height = static_cast<int>(size * SQUARE_HEIGHT * 1.2 / SQUARE_WIDTH + 0.5);
  const int top = (size - height) / 2;
  const std::vector<ScaleTap> columns = area_taps(SQUARE_WIDTH, size);
  const std::vector<ScaleTap> rows = area_taps(SQUARE_HEIGHT, height);
  std::FILE* out = std::fopen(path, "wb");
  if (!out) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(out);
    return false;
  }
  png_init_io(png, out);
  png_set_IHDR(png, info, size, size, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<png_byte> line(static_cast<std::size_t>(size) * 4);
  for (int y = 0; y < size; ++y) {
    const bool inside = y >= top && y < top + height;
    for (int x = 0; x < size; ++x) {
      png_byte* pixel = &line[static_cast<std::size_t>(x) * 4];
      const Rgba c = inside ? sample(screen, columns[x], rows[y - top]) : Rgba{};
      pixel[0] = static_cast<png_byte>(c.r + 0.5);
      pixel[1] = static_cast<png_byte>(c.g + 0.5);
      pixel[2] = static_cast<png_byte>(c.b + 0.5);
      pixel[3] = inside ? 255 : 0;
    }
    png_write_row(png, line.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::fclose(out) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  int size = 0;
  const std::string_view size_text = argc == 3 ? argv[2] : "";
  std::from_chars(size_text.data(), size_text.data() + size_text.size(), size);
  if (size < 16 || size > 1024) {
    std::fprintf(stderr, "usage: korvald-icon OUTPUT.png SIZE (16 to 1024)\n");
    return 2;
  }
  Screen screen;
  screen.box(ANCHOR_X, ANCHOR_Y, ANCHOR_X + SQUARE_WIDTH - 1, ANCHOR_Y - SQUARE_HEIGHT + 1,
             DARK_SQUARE);
  draw_figure(screen, KNIGHT, ANCHOR_X, ANCHOR_Y, WHITE_PIECE);
  if (!write_icon(screen, argv[1], size)) {
    std::fprintf(stderr, "korvald-icon: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
