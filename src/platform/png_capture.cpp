#include "platform/png_capture.h"

#include <png.h>

#include <vector>

#include "platform/files.h"
#include "platform/picture_scaler.h"

namespace korvald {

namespace {

// libpng reports through these instead of printing on stderr: the caller says what failed, in
// one line of its own.
struct PngWriting {
  OutputFile file;
  std::string problem;
};

// libpng requires that an error handler does not return, hence the jump to the setjmp in
// write_enlarged.
[[noreturn]] void on_error(png_structp png, png_const_charp message) {
  auto* writing = static_cast<PngWriting*>(png_get_error_ptr(png));
  if (writing->problem.empty()) writing->problem = message;
  png_longjmp(png, 1);
}

void on_warning(png_structp, png_const_charp) {}

void on_write(png_structp png, png_bytep data, png_size_t length) {
  auto* writing = static_cast<PngWriting*>(png_get_io_ptr(png));
  // png_error does not return; it carries the file's own reason to on_error.
  if (!writing->file.write({reinterpret_cast<const char*>(data), length}))
    png_error(png, writing->file.failure().c_str());
}

void on_flush(png_structp) {}

// Writes the screen with every pixel repeated across and down; every `dark_every`th row of the
// picture, when that is not 0, in the monitor's look's darker colours.
std::optional<std::string> write_enlarged(const Screen& screen, const std::filesystem::path& path,
                                          int across, int down, int dark_every = 0) {
  PngWriting writing{OutputFile(path), {}};
  if (!writing.file.failure().empty()) return writing.file.failure();
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &writing, on_error, on_warning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info) {
    png_destroy_write_struct(&png, &info);
    return "out of memory";
  }
  const int width = Screen::WIDTH * across;
  std::vector<png_byte> row(static_cast<std::size_t>(width));
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return writing.problem;  // the file is removed when `writing` goes
  }
  png_set_write_fn(png, &writing, on_write, on_flush);
  png_set_IHDR(png, info, width, Screen::HEIGHT * down, 8, PNG_COLOR_TYPE_PALETTE,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color colours[8];
  const auto dimmed = [](int channel) {
    return static_cast<png_byte>((channel * SCANLINE_LIGHT + 128) >> 8);
  };
  for (int i = 0; i < 4; ++i) {
    colours[i] = {PALETTE[i].r, PALETTE[i].g, PALETTE[i].b};
    colours[i + 4] = {dimmed(PALETTE[i].r), dimmed(PALETTE[i].g), dimmed(PALETTE[i].b)};
  }
  png_set_PLTE(png, info, colours, dark_every > 0 ? 8 : 4);
  png_write_info(png, info);
  std::vector<png_byte> dark_row(row.size());
  for (int y = 0; y < Screen::HEIGHT; ++y) {
    for (int x = 0; x < width; ++x) {
      row[x] = static_cast<png_byte>(screen.pixel(x / across, y));
      dark_row[x] = static_cast<png_byte>(row[x] + 4);
    }
    for (int repeat = 0; repeat < down; ++repeat) {
      const bool dark = dark_every > 0 && (y * down + repeat) % dark_every == dark_every - 1;
      png_write_row(png, dark ? dark_row.data() : row.data());
    }
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  if (!writing.file.finish()) return writing.file.failure();
  return std::nullopt;
}

}  // namespace

std::optional<std::string> write_png(const Screen& screen, const std::filesystem::path& path) {
  return write_enlarged(screen, path, 1, 1);
}

std::optional<std::string> write_picture_png(const Screen& screen,
                                             const std::filesystem::path& path, bool scanlines) {
  const int height = Screen::HEIGHT * PICTURE_PIXEL_HEIGHT;
  return write_enlarged(screen, path, PICTURE_PIXEL_WIDTH, PICTURE_PIXEL_HEIGHT,
                        scanlines ? scanline_period(height, 240) : 0);
}

}  // namespace korvald
