#pragma once
// Screenshots of the screen as 320x200 PNG files in the four colours.

#include <filesystem>
#include <optional>
#include <string>

#include "platform/palette.h"
#include "platform/screen.h"

namespace korvald {

// Nothing when the file was written; else why not, in words, with the partial file removed.
std::optional<std::string> write_png(const Screen& screen, const std::filesystem::path& path);

// The screen as a player sees it, a 4:3 picture: every screen pixel as a block of
// PICTURE_PIXEL_WIDTH by PICTURE_PIXEL_HEIGHT, still in the four colours.
constexpr int PICTURE_PIXEL_WIDTH = 5;
constexpr int PICTURE_PIXEL_HEIGHT = 6;
// With `scanlines`, the picture has the monitor's look as a window of the same size draws it.
std::optional<std::string> write_picture_png(const Screen& screen,
                                             const std::filesystem::path& path,
                                             bool scanlines = false);

}  // namespace korvald
