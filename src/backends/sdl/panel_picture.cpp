#include "backends/sdl/panel_picture.h"

#include <algorithm>

#include "backends/sdl/picture_geometry.h"
#include "backends/sdl/sdl_platform.h"
#include "platform/font.h"
#include "platform/palette.h"

namespace korvald {

namespace {

constexpr int TOP_MARGIN = 6;
constexpr int TEXT_LEFT = 12;  // room for the rule that parts the panel from the picture
constexpr int RULE_X = 4;
constexpr int GLYPH_SIZE = 8;
constexpr int RULE_COLOUR = 1;

constexpr std::uint32_t argb(int colour) {
  const Rgb& rgb = PALETTE[static_cast<std::size_t>(colour)];
  return 0xFF000000u | (std::uint32_t{rgb.r} << 16) | (std::uint32_t{rgb.g} << 8) | rgb.b;
}

int colour_of(PanelStyle style) {
  switch (style) {
    case PanelStyle::heading:
      return 1;
    case PanelStyle::event:
      return 2;
    case PanelStyle::plain:
      break;
  }
  return 3;
}

}  // namespace

int panel_rows(int height_units) {
  // Division drops a line that fits only in part, and a height under the top margin gives 0.
  return std::max(0, (height_units - TOP_MARGIN) / PANEL_LINE_HEIGHT);
}

void PanelPicture::set_text(const CompanionText& text) {
  if (text == text_) return;
  text_ = text;
  changed_ = true;
}

void PanelPicture::set_foot(const std::string& foot) {
  if (foot == foot_) return;
  foot_ = foot;
  changed_ = true;
}

std::string PanelPicture::key_at(int x_units, int y_units) const {
  if (x_units < 0 || x_units >= PANEL_WIDTH || y_units < TOP_MARGIN) return {};
  const auto row = static_cast<std::size_t>((y_units - TOP_MARGIN) / PANEL_LINE_HEIGHT);
  if (row >= lines_.size()) return {};
  const int column = x_units < TEXT_LEFT ? -1 : (x_units - TEXT_LEFT) / GLYPH_SIZE;
  return panel_key_at(lines_[row], column);
}

std::optional<PictureRect> PanelPicture::key_place(const std::string& key) const {
  for (std::size_t row = 0; row < lines_.size(); ++row) {
    const PanelLine& line = lines_[row];
    const int top = TOP_MARGIN + static_cast<int>(row) * PANEL_LINE_HEIGHT - 1;
    if (panel_key_at(line, -1) == key)  // the row's only key
      return PictureRect{TEXT_LEFT - 2, top, PANEL_WIDTH - TEXT_LEFT, PANEL_LINE_HEIGHT + 1};
    for (int column = 0; column < static_cast<int>(line.keys.size()); ++column) {
      if (panel_key_at(line, column) != key) continue;
      return PictureRect{TEXT_LEFT + column * GLYPH_SIZE - 2, top,
                         static_cast<int>(key.size()) * GLYPH_SIZE + 3, PANEL_LINE_HEIGHT + 1};
    }
  }
  return std::nullopt;
}

const std::vector<std::uint32_t>& PanelPicture::render(int height_units) {
  if (!changed_ && height_units == height_) return pixels_;
  changed_ = false;
  height_ = std::max(height_units, 0);
  pixels_.assign(static_cast<std::size_t>(PANEL_WIDTH) * static_cast<std::size_t>(height_),
                 argb(0));
  for (int y = 0; y < height_; ++y)
    pixels_[static_cast<std::size_t>(y) * PANEL_WIDTH + RULE_X] = argb(RULE_COLOUR);
  lines_ = panel_lines(text_, window_panel_keys(), PANEL_COLUMNS, panel_rows(height_), foot_);
  const std::vector<PanelLine>& lines = lines_;
  for (std::size_t row = 0; row < lines.size(); ++row) {
    const std::uint32_t ink = argb(colour_of(lines[row].style));
    const int top = TOP_MARGIN + static_cast<int>(row) * PANEL_LINE_HEIGHT;
    const std::string& text = lines[row].text;
    for (std::size_t i = 0; i < text.size() && i < static_cast<std::size_t>(PANEL_COLUMNS); ++i) {
      int code = static_cast<unsigned char>(text[i]);
      if (code < FONT_FIRST_CHAR || code > FONT_LAST_CHAR) code = '?';
      const int left = TEXT_LEFT + static_cast<int>(i) * GLYPH_SIZE;
      for (int glyph_row = 0; glyph_row < GLYPH_SIZE; ++glyph_row) {
        const std::uint8_t bits = FONT_8X8[code - FONT_FIRST_CHAR][glyph_row];
        std::uint32_t* target = &pixels_[static_cast<std::size_t>(top + glyph_row) * PANEL_WIDTH +
                                         static_cast<std::size_t>(left)];
        for (int bit = 0; bit < GLYPH_SIZE; ++bit)
          if (bits & (0x80 >> bit)) target[bit] = ink;
      }
    }
  }
  return pixels_;
}

}  // namespace korvald
