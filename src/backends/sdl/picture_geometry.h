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
// at least 1; with the panel, a window wide enough for it as well.
int scale_for_desktop(int desktop_width, int desktop_height, bool panel = false);

// The companion's panel beside the picture, in picture units: PANEL_WIDTH wide, as tall as the
// picture, its lines of the 8x8 font PANEL_LINE_HEIGHT apart.
constexpr int PANEL_WIDTH = 256;
constexpr int PANEL_LINE_HEIGHT = 9;

struct WindowLayout {
  PictureRect picture;
  PictureRect panel;   // empty when the panel is hidden or has no room
  int text_scale = 0;  // window pixels a panel unit
  friend bool operator==(const WindowLayout&, const WindowLayout&) = default;
};

// The picture and, when shown, the panel to its right: the picture keeps the scale it has alone
// where the panel fits in the margin beside it at no less than half that scale; otherwise both
// shrink together by whole scales. No panel where even the smallest pair does not fit: the
// picture is never covered or cut for it.
WindowLayout fit_window(int output_width, int output_height, bool panel_shown);

struct Prescale {
  int x = 1, y = 1;
  friend bool operator==(const Prescale&, const Prescale&) = default;
};

// How much to enlarge the screen with sharp pixel copies before smoothing it down to the
// picture: the smallest whole factors that reach the picture's size, so the smoothing only
// ever blends the one row or column where two pixels meet.
Prescale prescale_for(const PictureRect& picture, int screen_width, int screen_height);

}  // namespace korvald
