#pragma once
// The desktop backend: a window showing the screen, square-wave tones, the keyboard.

#include <cstdint>
#include <memory>

#include "platform/platform.h"

namespace korvald {

struct WindowOptions {
  int scale = 0;  // whole-number scale of the 4:3 picture; 0 picks one that fits the desktop
  bool fullscreen = false;
  bool mute = false;
};

// Throws std::runtime_error when no window can be opened.
std::unique_ptr<Platform> make_sdl_platform(Files files, std::uint32_t seed,
                                            const WindowOptions& options);

}  // namespace korvald
