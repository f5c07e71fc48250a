#pragma once
// The window that shows the screen: the 320x200 pixels in the four colours, corrected to a 4:3
// picture, whole-number scaled and letterboxed in whatever size the window has.

#include <SDL.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "backends/sdl/panel_picture.h"
#include "backends/sdl/picture_geometry.h"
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
  // Outlines this rectangle of the window over whatever is drawn there; the next draw() is then
  // asked for everything, which wipes it.
  virtual void outline(const PictureRect& rect) = 0;
};

// What a controller's highlight is over: a rectangle of the game's screen (in its pixels), or a
// key of the panel as the panel names it.
struct Highlight {
  PictureRect screen_rect;  // used when `panel_key` is empty
  std::string panel_key;
  friend bool operator==(const Highlight&, const Highlight&) = default;
};

// What a point of the window shows: a pixel of the game's screen, or a key's row of the panel.
struct PointedAt {
  bool on_screen = false;
  int screen_x = 0, screen_y = 0;  // in the screen's own pixels
  std::string panel_key;           // as the panel names it; empty off the panel's key rows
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
  // The controller's highlight, drawn by the window over the picture or the panel and never into
  // the screen; none without a value.
  void set_highlight(const std::optional<Highlight>& highlight);
  // A word for the panel's foot on the controller, or empty.
  void set_controller_note(const std::string& note) { controller_note_ = note; }

  // What the window shows at (x, y), in the window's own coordinates (as its mouse events are).
  PointedAt pointed_at(int x, int y) const;

  // The whole-number picture scale the window's size holds now.
  int picture_scale() const;
  // The scale the player chose: the picture's, or, while the window keeps the size it was given
  // for the panel, the one it had before.
  int player_scale() const;

 private:
  SDL_Window* window_ = nullptr;
  std::unique_ptr<Presenter> presenter_;
  PanelPicture panel_;
  // The window's size keeps the panel in the desktop's usable area.
  bool sized_for_panel() const;
  std::string panel_foot() const;
  std::string room_note() const;

  // The highlight's rectangle in the window's pixels, if it shows.
  std::optional<PictureRect> highlight_rect() const;

  std::optional<Highlight> highlight_;
  std::string controller_note_;
  bool panel_shown_ = false;
  int player_scale_ = 0;
  int panel_width_ = 0, panel_height_ = 0;  // the size given to the window for the panel
  bool scanlines_ = false;
  std::array<std::uint8_t, Screen::WIDTH * Screen::HEIGHT> shown_{};
  bool everything_ = true;
};

}  // namespace korvald
