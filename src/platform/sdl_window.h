#pragma once
// The window that shows the screen: the 320x200 pixels in the four colours, corrected to a 4:3
// picture, whole-number scaled and letterboxed in whatever size the window has.

#include <SDL.h>

#include <cstdint>
#include <memory>

#include "platform/picture_geometry.h"
#include "platform/screen.h"

namespace korvald {

struct WindowOptions;

class SdlWindow {
 public:
  // Needs the video subsystem; throws std::runtime_error when no window can be opened.
  explicit SdlWindow(const WindowOptions& options);

  // Shows the screen as it is now.
  void show(const Screen& screen);
  // True when the screen changed since it was last shown.
  bool behind(const Screen& screen) const { return screen.revision() != shown_revision_; }
  void switch_fullscreen();
  void hide() { SDL_HideWindow(window_.get()); }

 private:
  struct Destroy {
    void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
    void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
    void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
  };

  void upload(const Screen& screen);
  SDL_Texture* prescaled(Prescale factors);

  std::unique_ptr<SDL_Window, Destroy> window_;
  std::unique_ptr<SDL_Renderer, Destroy> renderer_;
  std::unique_ptr<SDL_Texture, Destroy> pixels_;
  std::unique_ptr<SDL_Texture, Destroy> prescaled_;
  Prescale prescaled_factors_;
  bool render_targets_ = false;
  int max_texture_width_ = 0, max_texture_height_ = 0;
  std::uint64_t shown_revision_ = ~std::uint64_t{0};
};

}  // namespace korvald
