// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
#include "platform/screen.h"

#include <algorithm>
#include <cstdlib>

#include "platform/font.h"

namespace korvald {

void Screen::clear() {
  for (auto& row : pixels_) row.fill(0);
  for (auto& row : text_) row.fill(' ');
  cursor_row_ = 1;
  cursor_column_ = 1;
  ++revision_;
}

void Screen::dot(int x, int y, int colour) {
  if (x < 0 || x >= WIDTH || y < 0 || y >= HEIGHT) return;
  pixels_[y][x] = static_cast<std::uint8_t>(colour & 3);
  ++revision_;
}

void Screen::box(int x1, int y1, int x2, int y2, int colour) {
  const int left = std::max(std::min(x1, x2), 0);
  const int right = std::min(std::max(x1, x2), WIDTH - 1);
  const int top = std::max(std::min(y1, y2), 0);
  const int bottom = std::min(std::max(y1, y2), HEIGHT - 1);
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x) pixels_[y][x] = static_cast<std::uint8_t>(colour & 3);
  ++revision_;
}

// Bresenham's rasterisation, walking from the first point to the second.
void Screen::line(int x1, int y1, int x2, int y2, int colour) {
  const int dx = std::abs(x2 - x1);
  const int dy = -std::abs(y2 - y1);
  const int step_x = x1 < x2 ? 1 : -1;
  const int step_y = y1 < y2 ? 1 : -1;
  // The error weighs the two axes against each other: from (0,0) to (2,1) it starts at 1, steps
  // both ways to (1,1), then only across to (2,1).
  int error = dx + dy;
  for (;;) {
    dot(x1, y1, colour);
    if (x1 == x2 && y1 == y2) break;
    const int doubled = 2 * error;
    if (doubled >= dy) {
      error += dy;
      x1 += step_x;
    }
    if (doubled <= dx) {
      error += dx;
      y1 += step_y;
    }
  }
}

void Screen::locate(int row, int column) {
  cursor_row_ = std::clamp(row, 1, ROWS);
  cursor_column_ = std::clamp(column, 1, COLUMNS);
}

void Screen::line_end() {
  cursor_column_ = 1;
  if (cursor_row_ < ROWS) ++cursor_row_;
}

void Screen::print(std::string_view text) {
  for (char c : text) put_char(c);
}

void Screen::put_char(char c) {
  // The wrap waits for another character, so text that fills column 40 and is followed by line_end
  // moves down one row, not two. On the last row line_end only returns to column 1, and further
  // printing overwrites that row.
  if (cursor_column_ > COLUMNS) line_end();
  const int code = static_cast<unsigned char>(c);
  const bool printable = code >= FONT_FIRST_CHAR && code <= FONT_LAST_CHAR;
  const std::uint8_t* glyph = FONT_8X8[(printable ? code : ' ') - FONT_FIRST_CHAR];
  const int left = 8 * (cursor_column_ - 1);
  const int top = 8 * (cursor_row_ - 1);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) pixels_[top + y][left + x] = (glyph[y] & (0x80 >> x)) ? 3 : 0;
  text_[cursor_row_ - 1][cursor_column_ - 1] = printable ? c : ' ';
  ++cursor_column_;
  ++revision_;
}

std::string Screen::text_capture() const {
  std::string out;
  out.reserve(ROWS * (COLUMNS + 1));
  for (const auto& row : text_) {
    out.append(row.data(), row.size());
    out.push_back('\n');
  }
  return out;
}

}  // namespace korvald
