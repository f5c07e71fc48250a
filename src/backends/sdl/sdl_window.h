#pragma once
// The window that shows the screen: the 320x200 pixels in the four colours, corrected to a 4:3
// picture, whole-number scaled and letterboxed in whatever size the window has.

#include <SDL.h>

#include <array>
#include <cstdint>
#include <memory>

#include "backends/sdl/panel_picture.h"
#include "backends/sdl/settings.h"
#include "platform/screen.h"

namespace korvald {

// Draws the picture into the window, one way or another.
class Presenter {
 public:
  virtual ~Presenter() = default;
  // Shows `pixels` (the screen's colour indexes); only screen rows [first, last] changed since
  // the last call, unless `everything` asks for the whole window. The panel, when there is one,
  // beside the picture where there is room; the monitor's look over the picture when asked for.
  virtual void draw(const std::uint8_t* pixels, int first, int last, bool everything,
                    PanelPicture* panel, bool scanlines) = 0;
};

class SdlWindow {
 public:
  // Needs the video subsystem; throws std::runtime_error when no window can be opened.
  explicit SdlWindow(const Settings& settings);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // Shows these colour indexes (Screen::WIDTH by Screen::HEIGHT), and the panel when it is
  // shown, redrawing only what changed.
  void show(const std::uint8_t* pixels);
  // True when show() has something to do for these pixels.
  bool behind(const std::uint8_t* pixels) const;

  // What the companion's panel says.
  void set_companion(const CompanionText& text) { panel_.set_text(text); }
  bool panel_shown() const { return panel_shown_; }
  // Shows or hides the panel; a window of the picture's own size widens or narrows for it.
  void show_panel(bool shown);
  // The monitor's look: a tube's lines over a picture scaled enough for them.
  void show_scanlines(bool shown) {
    everything_ = everything_ || shown != scanlines_;
    scanlines_ = shown;
  }
  // The window was uncovered, resized or switched: the next show() redraws it all.
  void lost_picture() { everything_ = true; }

  bool fullscreen() const;
  // Full screen or back; false, with the window left as it was, where the desktop offers no
  // full screen.
  bool switch_fullscreen();
  // The whole-number picture scale the window's size holds now.
  int picture_scale() const;

 private:
  SDL_Window* window_ = nullptr;
  std::unique_ptr<Presenter> presenter_;
  PanelPicture panel_;
  bool panel_shown_ = false;
  bool scanlines_ = false;
  std::array<std::uint8_t, Screen::WIDTH * Screen::HEIGHT> shown_{};
  bool everything_ = true;
};

}  // namespace korvald
