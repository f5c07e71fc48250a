#include "backends/sdl/picture_geometry.h"

#include <algorithm>

namespace korvald {

namespace {

// Room left for a title bar and frame around the window.
constexpr int FRAME_ALLOWANCE = 48;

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
  return {(output_width - width) / 2, (output_height - height) / 2, width, height};
}

int scale_for_desktop(int desktop_width, int desktop_height, bool panel) {
  const int width = PICTURE_WIDTH + (panel ? PANEL_WIDTH : 0);
  const int scale =
      std::min(desktop_width / width, (desktop_height - FRAME_ALLOWANCE) / PICTURE_HEIGHT);
  return std::max(1, scale);
}

WindowLayout fit_window(int output_width, int output_height, bool panel_shown) {
  WindowLayout layout{fit_picture(output_width, output_height), {}, 0};
  if (!panel_shown) return layout;
  for (int scale = layout.picture.width / PICTURE_WIDTH; scale >= 1; --scale) {
    const int text_scale = std::min(scale, (output_width - scale * PICTURE_WIDTH) / PANEL_WIDTH);
    if (text_scale < std::max(1, (scale + 1) / 2)) continue;
    const int width = scale * PICTURE_WIDTH + text_scale * PANEL_WIDTH;
    const int height = scale * PICTURE_HEIGHT;
    const int x = (output_width - width) / 2, y = (output_height - height) / 2;
    layout.picture = {x, y, scale * PICTURE_WIDTH, height};
    layout.panel = {x + scale * PICTURE_WIDTH, y, text_scale * PANEL_WIDTH, height};
    layout.text_scale = text_scale;
    return layout;
  }
  return layout;
}

Prescale prescale_for(const PictureRect& picture, int screen_width, int screen_height) {
  return {std::max(1, ceil_div(picture.width, screen_width)),
          std::max(1, ceil_div(picture.height, screen_height))};
}

}  // namespace korvald
