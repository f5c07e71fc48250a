#pragma once
// Screenshots of the screen as 320x200 PNG files in the four colours.

#include <string>

#include "platform/palette.h"
#include "platform/screen.h"

namespace korvald {

// False when the file could not be written.
bool write_png(const Screen& screen, const std::string& path);

// The screen as a player sees it, a 4:3 picture: every screen pixel as a block of
// PICTURE_PIXEL_WIDTH by PICTURE_PIXEL_HEIGHT, still in the four colours.
constexpr int PICTURE_PIXEL_WIDTH = 5;
constexpr int PICTURE_PIXEL_HEIGHT = 6;
bool write_picture_png(const Screen& screen, const std::string& path);

}  // namespace korvald
