#pragma once
// The companion's panel as the window draws it: its lines in the game's own 8x8 font and four
// colours, one pixel a panel unit, PANEL_WIDTH units wide and as tall as the picture beside it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "backends/sdl/picture_geometry.h"
#include "platform/companion_text.h"

namespace korvald {

class PanelPicture {
 public:
  void set_text(const CompanionText& text);
  // The window's word at the panel's foot on how it makes room for the panel, or empty.
  void set_foot(const std::string& foot);
  // True when the panel must be drawn again: a new text, or never drawn yet.
  bool changed() const { return changed_; }
  // The panel `height_units` tall as 32-bit pixels (0xAARRGGBB), PANEL_WIDTH to a row.
  const std::vector<std::uint32_t>& render(int height_units);
  // The key whose row is at (x, y) in panel units of the panel last rendered, as the panel names
  // it, or empty.
  std::string key_at(int x_units, int y_units) const;
  // Where the panel last rendered shows this key, in panel units: its first row, or the key
  // itself on a row of a few; nothing where it is not shown.
  std::optional<PictureRect> key_place(const std::string& key) const;

 private:
  CompanionText text_;
  std::string foot_;
  std::vector<std::uint32_t> pixels_;
  std::vector<PanelLine> lines_;
  int height_ = 0;
  bool changed_ = true;
};

// How many lines of text a panel of this height holds.
int panel_rows(int height_units);

}  // namespace korvald
