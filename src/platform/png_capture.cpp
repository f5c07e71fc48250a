#include "platform/png_capture.h"

#include <png.h>

#include <cstdio>
#include <vector>

namespace korvald {

namespace {

// Writes the screen with every pixel repeated across and down; false when it could not.
bool write_enlarged(const Screen& screen, const std::string& path, int across, int down) {
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info) {
    png_destroy_write_struct(&png, &info);
    std::fclose(out);
    return false;
  }
  const int width = Screen::WIDTH * across;
  std::vector<png_byte> row(static_cast<std::size_t>(width));
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(out);
    return false;
  }
  png_init_io(png, out);
  png_set_IHDR(png, info, width, Screen::HEIGHT * down, 8, PNG_COLOR_TYPE_PALETTE,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color colours[4];
  for (int i = 0; i < 4; ++i) colours[i] = {PALETTE[i].r, PALETTE[i].g, PALETTE[i].b};
  png_set_PLTE(png, info, colours, 4);
  png_write_info(png, info);
  for (int y = 0; y < Screen::HEIGHT; ++y) {
    for (int x = 0; x < width; ++x) row[x] = static_cast<png_byte>(screen.pixel(x / across, y));
    for (int repeat = 0; repeat < down; ++repeat) png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::fclose(out) == 0;
}

}  // namespace

bool write_png(const Screen& screen, const std::string& path) {
  return write_enlarged(screen, path, 1, 1);
}

bool write_picture_png(const Screen& screen, const std::string& path) {
  return write_enlarged(screen, path, PICTURE_PIXEL_WIDTH, PICTURE_PIXEL_HEIGHT);
}

}  // namespace korvald
