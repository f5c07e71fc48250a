#include "backends/sdl/picture_geometry.h"

#include <algorithm>
#include <optional>

namespace korvald {

namespace {

// Room left for a title bar and frame around the window.
constexpr int FRAME_ALLOWANCE = 48;

// Rounds up for positive values: 641 over 320 gives 960 / 320 = 3.
int ceil_div(int a, int b) { return (a + b - 1) / b; }

// Under the picture the panel's text is half the picture's scale, rounded up.
int text_scale_under(int scale) { return std::max(1, (scale + 1) / 2); }

// The picture at `scale` with the panel to its right, centred together; none where it has no
// room at a text scale of at least half the picture's.
std::optional<WindowLayout> beside(int output_width, int output_height, int scale) {
  const int text_scale = std::min(scale, (output_width - scale * PICTURE_WIDTH) / PANEL_WIDTH);
  if (text_scale < std::max(1, (scale + 1) / 2) || scale * PICTURE_HEIGHT > output_height)
    return std::nullopt;
  const int width = scale * PICTURE_WIDTH + text_scale * PANEL_WIDTH;
  const int height = scale * PICTURE_HEIGHT;
  const int x = (output_width - width) / 2, y = (output_height - height) / 2;
  return WindowLayout{{x, y, scale * PICTURE_WIDTH, height},
                      {x + scale * PICTURE_WIDTH, y, text_scale * PANEL_WIDTH, height},
                      text_scale,
                      false};
}

// The picture at `scale` with the panel under it, at most as tall as beside, centred together.
std::optional<WindowLayout> under(int output_width, int output_height, int scale) {
  const int text_scale = text_scale_under(scale);
  const int picture_width = scale * PICTURE_WIDTH, picture_height = scale * PICTURE_HEIGHT;
  const int panel_units = std::min(PICTURE_HEIGHT, (output_height - picture_height) / text_scale);
  if (picture_width > output_width || panel_units < PANEL_UNDER_LEAST_HEIGHT) return std::nullopt;
  const int panel_height = panel_units * text_scale;
  const int y = (output_height - picture_height - panel_height) / 2;
  const int x = (output_width - picture_width) / 2;
  return WindowLayout{{x, y, picture_width, picture_height},
                      {(output_width - text_scale * PANEL_WIDTH) / 2, y + picture_height,
                       text_scale * PANEL_WIDTH, panel_height},
                      text_scale,
                      true};
}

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

WindowLayout fit_window(int output_width, int output_height, bool panel_shown) {
  const WindowLayout alone{fit_picture(output_width, output_height), {}, 0, false};
  if (!panel_shown) return alone;
  for (int scale = alone.picture.width / PICTURE_WIDTH; scale >= 1; --scale) {
    if (const auto layout = beside(output_width, output_height, scale)) return *layout;
    if (const auto layout = under(output_width, output_height, scale)) return *layout;
  }
  return alone;
}

PanelWindow window_for_panel(int desktop_width, int desktop_height, int player_scale) {
  const int height = desktop_height - FRAME_ALLOWANCE;
  for (int scale = std::max(player_scale, 1); scale > 1; --scale) {
    const int picture_width = scale * PICTURE_WIDTH, picture_height = scale * PICTURE_HEIGHT;
    if (picture_width + scale * PANEL_WIDTH <= desktop_width && picture_height <= height)
      return {picture_width + scale * PANEL_WIDTH, picture_height, scale, false};
    const int text_scale = text_scale_under(scale);
    const int panel_units = std::min(PICTURE_HEIGHT, (height - picture_height) / text_scale);
    if (picture_width <= desktop_width && panel_units >= PANEL_UNDER_LEAST_HEIGHT)
      return {picture_width, picture_height + panel_units * text_scale, scale, true};
  }
  // The smallest window, even where the desktop is smaller still.
  return {PICTURE_WIDTH + PANEL_WIDTH, PICTURE_HEIGHT, 1, false};
}

Prescale prescale_for(const PictureRect& picture, int screen_width, int screen_height) {
  return {std::max(1, ceil_div(picture.width, screen_width)),
          std::max(1, ceil_div(picture.height, screen_height))};
}

}  // namespace korvald
