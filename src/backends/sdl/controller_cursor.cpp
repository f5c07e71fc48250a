// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
#include "backends/sdl/controller_cursor.h"

#include <algorithm>

namespace korvald {

std::vector<std::string> listed_keys(const std::vector<CompanionKey>& keys) {
  std::vector<std::string> listed;
  for (const CompanionKey& key : keys) {
    const PanelLine line{key.keys, PanelStyle::plain, key.keys};
    for (std::size_t column = 0; column < key.keys.size(); ++column) {
      const std::string pressed = panel_key_at(line, static_cast<int>(column));
      if (!pressed.empty() && (listed.empty() || listed.back() != pressed))
        listed.push_back(pressed);
    }
  }
  return listed;
}

void ControllerCursor::set_choices(bool squares, bool white_at_bottom,
                                   std::vector<std::string> keys, std::size_t game_keys) {
  const std::string kept = on_board_ || key_ >= keys_.size() ? std::string() : keys_[key_];
  const bool board_was_there = squares_;
  squares_ = squares;
  white_at_bottom_ = white_at_bottom;
  keys_ = std::move(keys);
  // A move asked for anew brings the highlight to the board; it stays there through the move.
  if (squares_ && (!board_was_there || on_board_)) {
    on_board_ = true;
    return;
  }
  on_board_ = false;
  const auto game_end =
      keys_.begin() + static_cast<std::ptrdiff_t>(std::min(game_keys, keys_.size()));
  const auto found = std::find(keys_.begin(), game_end, kept);
  key_ = !kept.empty() && found != game_end ? static_cast<std::size_t>(found - keys_.begin()) : 0;
}

void ControllerCursor::step(int right, int down) {
  if (on_board_) {
    column_ += right;
    row_ = std::clamp(row_ + down, 0, 7);
    if (column_ > 7 && !keys_.empty()) {
      on_board_ = false;
      key_ = std::min<std::size_t>(static_cast<std::size_t>(row_) * keys_.size() / 8,
                                   keys_.size() - 1);
    }
    column_ = std::clamp(column_, 0, 7);
    return;
  }
  if (right < 0 && squares_) {
    on_board_ = true;
    return;
  }
  if (keys_.empty()) return;
  if (down > 0 && key_ + 1 < keys_.size()) ++key_;
  if (down < 0 && key_ > 0) --key_;
}

CursorTarget ControllerCursor::target() const {
  CursorTarget target;
  if (on_board_ && squares_) {
    target.on_square = true;
    target.square =
        white_at_bottom_ ? BoardSquare{column_ + 1, 8 - row_} : BoardSquare{8 - column_, row_ + 1};
  } else if (key_ < keys_.size()) {
    target.key = keys_[key_];
  }
  return target;
}

}  // namespace korvald
