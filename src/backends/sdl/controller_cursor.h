#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
// The highlight a game controller moves: over the board's squares while they type a move, and
// over the keys the panel lists. It only chooses; the window types what it points at.

#include <string>
#include <vector>

#include "platform/board_squares.h"
#include "platform/companion_text.h"

namespace korvald {

struct CursorTarget {
  bool on_square = false;
  BoardSquare square;  // when on a square
  std::string key;     // else the panel's key ("E", "Esc", "F1"), or empty for none
  friend bool operator==(const CursorTarget&, const CursorTarget&) = default;
};

// The keys a panel lists, in its order, each of a few on a row on its own: "+ -" gives "+" and
// "-"; a range ("A-H") gives none.
std::vector<std::string> listed_keys(const std::vector<CompanionKey>& keys);

class ControllerCursor {
 public:
  // What can be pointed at now: the board's squares or not (the board so drawn), and the keys,
  // the game's first (the first `game_keys` of them), then the window's. A game's key still
  // listed keeps the highlight; else the first key, or the board where it types.
  void set_choices(bool squares, bool white_at_bottom, std::vector<std::string> keys,
                   std::size_t game_keys);
  // One step on the screen: `right` and `down` are -1, 0 or 1. From the board's right edge it
  // goes over to the keys, and back from them to the left.
  void step(int right, int down);
  CursorTarget target() const;

 private:
  bool squares_ = false, white_at_bottom_ = true;
  std::vector<std::string> keys_;
  bool on_board_ = false;
  int column_ = 4, row_ = 6;  // on the board as drawn: from the left, from the top
  std::size_t key_ = 0;
};

}  // namespace korvald
