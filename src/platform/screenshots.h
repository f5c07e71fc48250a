#pragma once
// Screenshots taken by the player (F12): the screen as shown, a 4:3 picture named by the date and
// time, in the player's pictures folder.

#include <filesystem>
#include <optional>
#include <string>

#include "platform/files.h"
#include "platform/screen.h"

namespace korvald {

// The player's pictures folder (XDG_PICTURES_DIR, from the environment or from
// ~/.config/user-dirs.dirs; on Windows the Pictures folder) when it exists, else the folder of
// the saved game.
std::filesystem::path screenshot_folder(const Files& files);

struct SavedScreenshot {
  std::filesystem::path path;  // the file written, or the one that could not be
  std::string failure;         // empty when it was written
};

// Saves the screen under a new name; a file that could not be written whole is not left behind.
// With `scanlines`, in the monitor's look.
SavedScreenshot save_screenshot(const Screen& screen, const Files& files, bool scanlines = false);

}  // namespace korvald
