#pragma once
// The desktop backend: a window showing the screen, square-wave tones, the keyboard.

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "backends/sdl/settings.h"
#include "platform/companion_text.h"
#include "platform/platform.h"

namespace korvald {

struct WindowOptions {
  Settings settings;  // for this run: the kept settings with the command line's changes
  // Where the changes made in the window (full screen, mute, size) are kept, and what it holds.
  std::optional<SettingsFile> settings_file;
  Settings kept_settings;
  // When set, the keys typed are written there with their timing as a script of keys.
  std::string record_path;
};

// Thrown when there is no display to open a window on.
struct NoDisplay : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// One of the window's own keys, which the game never sees, as the player reads of it.
struct WindowKeyHelp {
  const char* name;   // "F1", "Alt+Enter"
  const char* panel;  // the panel's few words
  const char* help;   // what it does, for the help and the README
};
// The window's own keys, in the order the panel lists them; the window acts on the same rows.
std::vector<WindowKeyHelp> window_keys();
// The same as the panel's "Window keys" list them.
const std::vector<CompanionKey>& window_panel_keys();

// Throws std::runtime_error when no window can be opened.
std::unique_ptr<Platform> make_sdl_platform(Files files, std::uint32_t seed,
                                            const WindowOptions& options);

}  // namespace korvald
