#pragma once
// Screenshots taken by the player (F12): the screen as shown, a 4:3 picture named by the date and
// time, in the player's pictures folder.

#include <filesystem>
#include <optional>

#include "platform/files.h"
#include "platform/screen.h"

namespace korvald {

// The player's pictures folder (XDG_PICTURES_DIR, from the environment or from
// ~/.config/user-dirs.dirs) when it exists, else the folder of the saved game.
std::filesystem::path screenshot_folder(const Files& files);

// Saves the screen; the file written, or nothing when it could not be.
std::optional<std::filesystem::path> save_screenshot(const Screen& screen, const Files& files);

}  // namespace korvald
