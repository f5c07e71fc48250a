#include "platform/sdl_platform.h"

#include <stdexcept>

namespace korvald {

// Placeholder until the window backend lands.
std::unique_ptr<Platform> make_sdl_platform(Files, std::uint32_t, const WindowOptions&) {
  throw std::runtime_error("no window backend yet");
}

}  // namespace korvald
