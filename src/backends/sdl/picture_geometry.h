#pragma once
// Where the 320x200 screen goes in a window. The old display's pixels were taller than wide: the
// whole screen filled a 4:3 picture, so a picture is measured in 320x240 units.

namespace korvald {

constexpr int PICTURE_WIDTH = 320;
constexpr int PICTURE_HEIGHT = 240;

struct PictureRect {
  int x = 0, y = 0, width = 0, height = 0;
  friend bool operator==(const PictureRect&, const PictureRect&) = default;
};

// The largest whole-number multiple of the 4:3 picture that fits the output, centred; in an
// output smaller than one picture, the largest 4:3 rectangle that fits.
PictureRect fit_picture(int output_width, int output_height);

// The largest whole-number scale whose window fits a desktop area (window frame allowed for),
// at least 1.
int scale_for_desktop(int desktop_width, int desktop_height);

// The companion's panel, in picture units: PANEL_WIDTH wide, its lines of the 8x8 font
// PANEL_LINE_HEIGHT apart. Beside the picture it is as tall as the picture; under it, at least
// PANEL_UNDER_LEAST_HEIGHT (a dozen lines) and at most as tall as beside.
constexpr int PANEL_WIDTH = 256;
constexpr int PANEL_LINE_HEIGHT = 9;
constexpr int PANEL_UNDER_LEAST_HEIGHT = 6 + 12 * PANEL_LINE_HEIGHT;

struct WindowLayout {
  PictureRect picture;
  PictureRect panel;   // empty when the panel is hidden or has no room
  int text_scale = 0;  // window pixels a panel unit
  bool under = false;  // the panel is under the picture, not beside it
  friend bool operator==(const WindowLayout&, const WindowLayout&) = default;
};

// The picture and, when shown, the panel to its right or under it, whichever keeps the picture
// larger (beside when both do as well). Beside, the picture keeps the scale it has alone where
// the panel fits in the margin at no less than half that scale; otherwise both shrink together
// by whole scales. Under, the panel's text is half the picture's scale (rounded up). No panel
// where even the smallest pair does not fit: the picture is never covered or cut for it.
WindowLayout fit_window(int output_width, int output_height, bool panel_shown);

// The window for the panel on a desktop area (window frame allowed for): at the player's scale
// when that fits, else the largest smaller picture with the panel beside or under it.
struct PanelWindow {
  int width = 0, height = 0;
  int scale = 0;       // the picture's, at most the player's
  bool under = false;  // the panel under the picture
  friend bool operator==(const PanelWindow&, const PanelWindow&) = default;
};
PanelWindow window_for_panel(int desktop_width, int desktop_height, int player_scale);

struct Prescale {
  int x = 1, y = 1;
  friend bool operator==(const Prescale&, const Prescale&) = default;
};

// How much to enlarge the screen with sharp pixel copies before smoothing it down to the
// picture: the smallest whole factors that reach the picture's size, so the smoothing only
// ever blends the one row or column where two pixels meet.
Prescale prescale_for(const PictureRect& picture, int screen_width, int screen_height);

}  // namespace korvald
