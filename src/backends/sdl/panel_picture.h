#pragma once
// The companion's panel as the window draws it: its lines in the game's own 8x8 font and four
// colours, one pixel a panel unit, PANEL_WIDTH units wide and as tall as the picture beside it.

#include <cstdint>
#include <vector>

#include "platform/companion_text.h"

namespace korvald {

class PanelPicture {
 public:
  void set_text(const CompanionText& text);
  // True when the panel must be drawn again: a new text, or never drawn yet.
  bool changed() const { return changed_; }
  // The panel `height_units` tall as 32-bit pixels (0xAARRGGBB), PANEL_WIDTH to a row.
  const std::vector<std::uint32_t>& render(int height_units);

 private:
  CompanionText text_;
  std::vector<std::uint32_t> pixels_;
  int height_ = 0;
  bool changed_ = true;
};

// How many lines of text a panel of this height holds.
int panel_rows(int height_units);

}  // namespace korvald
