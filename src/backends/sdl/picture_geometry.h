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

struct Prescale {
  int x = 1, y = 1;
  friend bool operator==(const Prescale&, const Prescale&) = default;
};

// How much to enlarge the screen with sharp pixel copies before smoothing it down to the
// picture: the smallest whole factors that reach the picture's size, so the smoothing only
// ever blends the one row or column where two pixels meet.
Prescale prescale_for(const PictureRect& picture, int screen_width, int screen_height);

}  // namespace korvald
