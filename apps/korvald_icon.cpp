// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
// Draws the desktop icon from the game's own figures: a white knight on a dark square, as the
// board shows it, in the 4:3 proportions of the picture; and the logo chess programs show beside
// the engine's name: that square beside the game's name in its own font.
//
//   korvald-icon OUTPUT.png SIZE
//   korvald-icon --maskable OUTPUT.png SIZE
//   korvald-icon --logo OUTPUT.png

#include <png.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include "display/figures.h"
#include "platform/font.h"
#include "platform/palette.h"
#include "platform/picture_scaler.h"
#include "platform/png_capture.h"
#include "platform/screen.h"

namespace {

using namespace korvald;

// A square of the board: 25 by 19 screen pixels from its anchor (left and bottom edge).
constexpr int SQUARE_WIDTH = 25, SQUARE_HEIGHT = 19;
constexpr int ANCHOR_X = 64, ANCHOR_Y = 148;
constexpr int CYAN = 1, DARK_SQUARE = 2, WHITE = 3, WHITE_PIECE = 3, KNIGHT = 2;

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

// An RGBA picture, transparent until drawn on.
struct Canvas {
  Canvas(int width, int height)
      : width(width), height(height), pixels(static_cast<std::size_t>(width) * height * 4) {}
  void put(int x, int y, const Rgba& c) {
    png_byte* pixel = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
    pixel[0] = static_cast<png_byte>(c.r + 0.5);
    pixel[1] = static_cast<png_byte>(c.g + 0.5);
    pixel[2] = static_cast<png_byte>(c.b + 0.5);
    pixel[3] = 255;
  }
  int width, height;
  std::vector<png_byte> pixels;
};

// The square's height when it is `size` pixels wide: a screen pixel is 1.2 times as tall as wide
// in the picture.
int square_height(int size) {
  return static_cast<int>(size * SQUARE_HEIGHT * 1.2 / SQUARE_WIDTH + 0.5);
}

// The square, `size` pixels wide, its top left corner at (left, top).
void draw_square(const Screen& screen, Canvas& canvas, int left, int top, int size) {
  const int height = square_height(size);
  const std::vector<ScaleTap> columns = area_taps(SQUARE_WIDTH, size);
  const std::vector<ScaleTap> rows = area_taps(SQUARE_HEIGHT, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < size; ++x)
      canvas.put(left + x, top + y, sample(screen, columns[x], rows[y]));
}

// Text in the game's font, one picture pixel a font pixel.
void draw_text(Canvas& canvas, int left, int top, std::string_view text, int colour) {
  const Rgb& c = PALETTE[colour];
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::uint8_t* rows = FONT_8X8[static_cast<unsigned char>(text[i]) - FONT_FIRST_CHAR];
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x)
        if (rows[y] & (0x80 >> x))
          canvas.put(left + static_cast<int>(i) * 8 + x, top + y,
                     {double(c.r), double(c.g), double(c.b)});
  }
}

bool write_png(const Canvas& canvas, const char* path) {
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
  png_set_IHDR(png, info, canvas.width, canvas.height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < canvas.height; ++y)
    png_write_row(png, &canvas.pixels[static_cast<std::size_t>(y) * canvas.width * 4]);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::fclose(out) == 0;
}

// The icon: the square across the whole width, in the middle of a transparent square.
Canvas icon(const Screen& screen, int size) {
  Canvas canvas(size, size);
  draw_square(screen, canvas, 0, (size - square_height(size)) / 2, size);
  return canvas;
}

// The icon a phone may cut to any shape: the square in the middle of the screen's black, small
// enough that its corners stay inside the circle every shape keeps (four fifths of the width).
Canvas maskable_icon(const Screen& screen, int size) {
  Canvas canvas(size, size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) canvas.put(x, y, {});
  const int width = size * 58 / 100;
  draw_square(screen, canvas, (size - width) / 2, (size - square_height(width)) / 2, width);
  return canvas;
}

// The logo, 100 by 50 as chess programs show engine logos: on the screen's black, the square at
// the left and beside it the game's name in white, CHESS in cyan below.
Canvas logo(const Screen& screen) {
  constexpr int WIDTH = 100, HEIGHT = 50, SQUARE = 40;
  Canvas canvas(WIDTH, HEIGHT);
  for (int y = 0; y < HEIGHT; ++y)
    for (int x = 0; x < WIDTH; ++x) canvas.put(x, y, {});
  draw_square(screen, canvas, 1, (HEIGHT - square_height(SQUARE)) / 2, SQUARE);
  draw_text(canvas, 43, 14, "KORVALD", WHITE);
  draw_text(canvas, 51, 28, "CHESS", CYAN);
  return canvas;
}

}  // namespace

int main(int argc, char** argv) {
  Screen screen;
  screen.box(ANCHOR_X, ANCHOR_Y, ANCHOR_X + SQUARE_WIDTH - 1, ANCHOR_Y - SQUARE_HEIGHT + 1,
             DARK_SQUARE);
  draw_figure(screen, KNIGHT, ANCHOR_X, ANCHOR_Y, WHITE_PIECE);
  if (argc == 3 && std::strcmp(argv[1], "--logo") == 0) {
    if (write_png(logo(screen), argv[2])) return 0;
    std::fprintf(stderr, "korvald-icon: cannot write %s\n", argv[2]);
    return 1;
  }
  const bool maskable = argc == 4 && std::strcmp(argv[1], "--maskable") == 0;
  const char* output = argc == 3 || maskable ? argv[argc - 2] : "";
  int size = 0;
  const std::string_view size_text = argc == 3 || maskable ? argv[argc - 1] : "";
  std::from_chars(size_text.data(), size_text.data() + size_text.size(), size);
  if (size < 16 || size > 1024) {
    std::fprintf(stderr,
                 "usage: korvald-icon OUTPUT.png SIZE (16 to 1024)\n"
                 "       korvald-icon --maskable OUTPUT.png SIZE\n"
                 "       korvald-icon --logo OUTPUT.png\n");
    return 2;
  }
  if (!write_png(maskable ? maskable_icon(screen, size) : icon(screen, size), output)) {
    std::fprintf(stderr, "korvald-icon: cannot write %s\n", output);
    return 1;
  }
  return 0;
}
