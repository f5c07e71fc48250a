// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
#pragma once
// The 320x200 four-colour screen with its 40x25 text grid laid over it.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace korvald {

// A cell of the text grid, rows and columns counted from 1.
struct TextCell {
  int row;
  int column;
};

class Screen {
 public:
  static constexpr int WIDTH = 320;
  static constexpr int HEIGHT = 200;
  static constexpr int ROWS = 25;
  static constexpr int COLUMNS = 40;

  Screen() { clear(); }

  // Everything to colour 0, the text grid to blanks, the cursor to row 1, column 1.
  void clear();
  // Filled box with both corners included, given in any order.
  void box(int x1, int y1, int x2, int y2, int colour);
  // Straight line with both end pixels.
  void line(int x1, int y1, int x2, int y2, int colour);
  void dot(int x, int y, int colour);
  int pixel(int x, int y) const { return pixels_[y][x]; }

  // Text cursor, rows and columns counted from 1.
  void locate(int row, int column);
  void locate(TextCell cell) { locate(cell.row, cell.column); }
  // Prints at the cursor in colour 3, each character replacing its whole cell; no line end.
  void print(std::string_view text);
  // Cursor to column 1 of the next row.
  void line_end();
  // The usual print of the game: place the cursor, print, end the line.
  void print_at(int row, int column, std::string_view text) {
    locate(row, column);
    print(text);
    line_end();
  }
  void print_at(TextCell cell, std::string_view text) { print_at(cell.row, cell.column, text); }
  int cursor_row() const { return cursor_row_; }
  int cursor_column() const { return cursor_column_; }

  // The character last printed into a cell (blank when none).
  char text_at(int row, int column) const { return text_[row - 1][column - 1]; }
  // The text grid as 25 lines of 40 characters.
  std::string text_capture() const;

  // Grows with every change, so a window knows when to repaint.
  std::uint64_t revision() const { return revision_; }
  const std::uint8_t* pixel_data() const { return &pixels_[0][0]; }

 private:
  void put_char(char c);

  std::array<std::array<std::uint8_t, WIDTH>, HEIGHT> pixels_{};
  std::array<std::array<char, COLUMNS>, ROWS> text_{};
  int cursor_row_ = 1;
  int cursor_column_ = 1;
  std::uint64_t revision_ = 0;
};

}  // namespace korvald
