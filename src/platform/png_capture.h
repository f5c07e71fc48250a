#pragma once
// Screenshots of the screen as 320x200 PNG files in the four colours.

#include <string>

#include "platform/palette.h"
#include "platform/screen.h"

namespace korvald {

// False when the file could not be written.
bool write_png(const Screen& screen, const std::string& path);

}  // namespace korvald
