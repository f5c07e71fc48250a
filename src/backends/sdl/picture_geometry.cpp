/*
 * Sizes the picture in whole numbers throughout: it takes the largest whole scale that fits, and
 * an output too small for scale 1 gets a shrunken picture that keeps its proportions as nearly as
 * rounding allows.
 */
#include "backends/sdl/picture_geometry.h"

#include <algorithm>

namespace korvald {

namespace {

// Room left for a title bar and frame around the window.
constexpr int FRAME_ALLOWANCE = 48;

// Rounds up for positive values: 641 over 320 gives 960 / 320 = 3.
int ceil_div(int a, int b) { return (a + b - 1) / b; }

}  // namespace

PictureRect fit_picture(int output_width, int output_height) {
  if (output_width <= 0 || output_height <= 0) return {};
  const int scale = std::min(output_width / PICTURE_WIDTH, output_height / PICTURE_HEIGHT);
  int width = 0, height = 0;
  if (scale >= 1) {
    width = scale * PICTURE_WIDTH;
    height = scale * PICTURE_HEIGHT;
  } else if (output_width * PICTURE_HEIGHT <= output_height * PICTURE_WIDTH) {
    width = output_width;
    height = std::max(1, output_width * PICTURE_HEIGHT / PICTURE_WIDTH);
  } else {
    height = output_height;
    width = std::max(1, output_height * PICTURE_WIDTH / PICTURE_HEIGHT);
  }
  // Centred, with an odd spare pixel falling to the right or bottom: 5 spare give 2 before and 3
  // after.
  return {(output_width - width) / 2, (output_height - height) / 2, width, height};
}

int scale_for_desktop(int desktop_width, int desktop_height) {
  const int scale =
      std::min(desktop_width / PICTURE_WIDTH, (desktop_height - FRAME_ALLOWANCE) / PICTURE_HEIGHT);
  // Even a desktop too small for the picture gets scale 1.
  return std::max(1, scale);
}

Prescale prescale_for(const PictureRect& picture, int screen_width, int screen_height) {
  return {std::max(1, ceil_div(picture.width, screen_width)),
          std::max(1, ceil_div(picture.height, screen_height))};
}

}  // namespace korvald
