// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>

#include "platform/font.h"
#include "platform/screen.h"

namespace korvald {
namespace {

using Point = std::pair<int, int>;  // x, y

// Any colour but 0 counts as lit, so this tells where something was drawn but not in which colour.
std::set<Point> lit_pixels(const Screen& screen) {
  std::set<Point> lit;
  for (int y = 0; y < Screen::HEIGHT; ++y)
    for (int x = 0; x < Screen::WIDTH; ++x)
      if (screen.pixel(x, y) != 0) lit.insert({x, y});
  return lit;
}

// The table begins at FONT_FIRST_CHAR, so c must lie between that and FONT_LAST_CHAR; anything
// else would index outside it. The result points at eight bytes, one for each pixel row from the
// top.
const std::uint8_t* glyph_of(char c) { return FONT_8X8[c - FONT_FIRST_CHAR]; }

// The pixels of text cell (row, column) that differ from what `c` should look like there.
int cell_mismatches(const Screen& screen, int row, int column, char c) {
  int wrong = 0;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      // The highest bit is the leftmost pixel. Dark pixels are checked as well as lit ones, since
      // printing has to replace the background with colour 0.
      const int expected = (glyph_of(c)[y] & (0x80 >> x)) ? 3 : 0;
      // Cells count from 1 and pixels from 0: row 3, column 5 has its top-left pixel at (32, 16).
      wrong += screen.pixel(8 * (column - 1) + x, 8 * (row - 1) + y) != expected;
    }
  return wrong;
}

struct BoxCase {
  int x1, y1, x2, y2;
  int left, top, right, bottom;  // the pixels expected filled, inclusive
};

TEST(ScreenBox, FillsBothCornersInclusiveInAnyOrder) {
  const BoxCase cases[] = {
      {10, 20, 14, 22, 10, 20, 14, 22},          // corners given top-left first
      {14, 22, 10, 20, 10, 20, 14, 22},          // bottom-right first
      {14, 20, 10, 22, 10, 20, 14, 22},          // top-right and bottom-left
      {64, 148, 88, 130, 64, 130, 88, 148},      // a board square, 25 by 19 pixels
      {7, 7, 7, 7, 7, 7, 7, 7},                  // one pixel
      {0, 199, 319, 199, 0, 199, 319, 199},      // the bottom row
      {-5, -3, 2, 1, 0, 0, 2, 1},                // clipped at the top-left corner
      {330, 210, 317, 198, 317, 198, 319, 199},  // clipped at the bottom-right corner
  };
  for (const auto& c : cases) {
    Screen screen;
    screen.box(c.x1, c.y1, c.x2, c.y2, 2);
    int wrong = 0;
    for (int y = 0; y < Screen::HEIGHT; ++y)
      for (int x = 0; x < Screen::WIDTH; ++x) {
        const bool inside = x >= c.left && x <= c.right && y >= c.top && y <= c.bottom;
        // Counting the wrong pixels gives one failure for each box, where an expectation on every
        // pixel could report 64000.
        wrong += screen.pixel(x, y) != (inside ? 2 : 0);
      }
    EXPECT_EQ(wrong, 0) << "box (" << c.x1 << "," << c.y1 << ")-(" << c.x2 << "," << c.y2 << ")";
  }
}

TEST(ScreenBox, PaintsOverWhatWasThere) {
  Screen screen;
  screen.box(0, 0, 319, 199, 3);
  // Colour 0 is painted like any other, so this box clears the four pixels from (5, 5) to (6, 6).
  screen.box(5, 5, 6, 6, 0);
  EXPECT_EQ(lit_pixels(screen).size(), 320u * 200u - 4u);
}

struct LineCase {
  int x1, y1, x2, y2;
};

// Lines of every octant, the axes and both diagonals, and shallow and steep slopes.
const LineCase LINES[] = {
    {3, 5, 10, 5},    {7, 2, 7, 9},     {0, 0, 5, 5},     {5, 0, 0, 5},      {20, 20, 13, 27},
    {0, 0, 6, 2},     {0, 0, 2, 6},     {50, 40, 10, 31}, {100, 10, 97, 60}, {0, 0, 319, 199},
    {319, 0, 0, 199}, {30, 30, 30, 30}, {1, 1, 4, 2},     {61, 2, 259, 150},
};

// Every pixel of a line lies within half a pixel of the true line, measured across its long
// axis, and each step along the long axis takes exactly one pixel. For axis-parallel and 45-degree
// lines this allows no freedom at all, so they come out exact.
void expect_bresenham(const LineCase& c, const std::set<Point>& lit) {
  const int dx = c.x2 - c.x1, dy = c.y2 - c.y1;
  // The number of steps along the longer axis. A single-pixel line has 0, which still works below:
  // one pixel is expected and no deviation is allowed.
  const int major = std::max(std::abs(dx), std::abs(dy));
  EXPECT_TRUE(lit.count({c.x1, c.y1}) && lit.count({c.x2, c.y2})) << "an end pixel is missing";
  EXPECT_EQ(lit.size(), static_cast<std::size_t>(major + 1)) << "not one pixel per step";
  std::set<int> along;
  for (auto [x, y] : lit) {
    // The cross product divided by major is the pixel's distance from the true line along the
    // short axis, so the half-pixel limit can be tested in whole numbers. On (0,0)-(6,2), pixel
    // (2,1) gives 2, and 4 <= 6 passes; pixel (2,0) gives -4, and 8 > 6 fails.
    const int cross = (y - c.y1) * dx - (x - c.x1) * dy;
    EXPECT_LE(2 * std::abs(cross), major) << "pixel (" << x << "," << y << ") strays from the line";
    // Collects positions along the long axis, with x standing in for it on 45-degree lines. Two
    // pixels at the same position collapse into one entry and make the sizes differ.
    along.insert(std::abs(dx) >= std::abs(dy) ? x : y);
  }
  EXPECT_EQ(along.size(), lit.size()) << "two pixels in one step";
}

// Drawn from either end, a line passes the same test, so the two may differ only where the true
// line runs exactly between two pixels.
TEST(ScreenLine, IncludesBothEndsAndKeepsWithinHalfAPixelFromEitherEnd) {
  for (const auto& forward : LINES) {
    for (const auto& c : {forward, LineCase{forward.x2, forward.y2, forward.x1, forward.y1}}) {
      // Failures inside expect_bresenham are reported at its own lines, so the trace is needed to
      // tell which line was being drawn.
      SCOPED_TRACE(testing::Message()
                   << "line (" << c.x1 << "," << c.y1 << ")-(" << c.x2 << "," << c.y2 << ")");
      Screen screen;
      screen.line(c.x1, c.y1, c.x2, c.y2, 1);
      expect_bresenham(c, lit_pixels(screen));
    }
  }
}

TEST(ScreenLine, ShallowLineStepsWhereExpectedEitherWay) {
  // The true height is x / 3, for example 0.67 at x = 2 and 1.33 at x = 4. It never falls halfway
  // between two pixels, so both directions must round alike.
  const std::set<Point> expected = {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 2}, {6, 2}};
  Screen forward, backward;
  forward.line(0, 0, 6, 2, 3);
  backward.line(6, 2, 0, 0, 3);
  EXPECT_EQ(lit_pixels(forward), expected);
  EXPECT_EQ(lit_pixels(backward), expected);
}

TEST(ScreenLine, DrawsOnlyTheVisiblePartOfALineLeavingTheScreen) {
  Screen screen;
  screen.line(-5, 100, 330, 100, 2);
  screen.line(10, -40, 10, 3, 2);
  auto lit = lit_pixels(screen);
  // The first line crosses all 320 columns and the second shows only y = 0 to 3. They do not meet,
  // so the counts simply add.
  EXPECT_EQ(lit.size(), 320u + 4u);
  EXPECT_TRUE(lit.count({0, 100}) && lit.count({319, 100}) && lit.count({10, 0}));
}

TEST(ScreenText, PrintReplacesTheWholeCellAndBlanksErase) {
  Screen screen;
  screen.box(0, 0, 319, 199, 2);
  screen.print_at(3, 5, "F");
  EXPECT_EQ(cell_mismatches(screen, 3, 5, 'F'), 0);
  // The cell covers x 32 to 39 and y 16 to 23. These probes sit just outside it, at x = 31, x = 40
  // and y = 24, where the box's colour 2 must survive.
  EXPECT_EQ(screen.pixel(8 * 4 - 1, 8 * 2), 2) << "the cell to the left was touched";
  EXPECT_EQ(screen.pixel(8 * 5, 8 * 3 - 1), 2) << "the cell to the right was touched";
  EXPECT_EQ(screen.pixel(8 * 4, 8 * 3), 2) << "the cell below was touched";

  // A blank is drawn as a full cell of colour 0, which is how text gets erased; the screen's
  // character record must follow the pixels.
  screen.print_at(3, 5, " ");
  EXPECT_EQ(cell_mismatches(screen, 3, 5, ' '), 0);
  EXPECT_EQ(screen.text_at(3, 5), ' ');
}

TEST(ScreenText, CellsCoverTheirEightByEightSquares) {
  struct Cell {
    int row, column;
    char c;
  };
  // The first and last cells of the grid expose an offset of one in either direction, and both g
  // and the underscore have ink in the bottom pixel row.
  for (const Cell cell :
       {Cell{1, 1, 'W'}, Cell{25, 40, 'g'}, Cell{13, 21, '@'}, Cell{1, 40, '_'}}) {
    Screen screen;
    screen.print_at(cell.row, cell.column, std::string(1, cell.c));
    EXPECT_EQ(cell_mismatches(screen, cell.row, cell.column, cell.c), 0) << cell.c;
    EXPECT_EQ(screen.text_at(cell.row, cell.column), cell.c);
    int lit_in_glyph = 0;
    for (int y = 0; y < 8; ++y) lit_in_glyph += std::popcount(glyph_of(cell.c)[y]);
    // The cell has already been found correct, so an equal total means that no pixel is lit
    // anywhere else.
    EXPECT_EQ(lit_pixels(screen).size(), static_cast<std::size_t>(lit_in_glyph))
        << cell.c << " spilled out of its cell";
  }
}

TEST(ScreenText, UnprintableCharactersShowAsBlanks) {
  Screen screen;
  screen.print_at(2, 2, "A");
  // Printing over the A shows that such a character erases its cell and is not merely skipped.
  screen.print_at(2, 2, std::string("\x07", 1));
  EXPECT_EQ(screen.text_at(2, 2), ' ');
  EXPECT_TRUE(lit_pixels(screen).empty());
}

struct CursorCase {
  const char* what;
  // A plain function pointer is enough because the lambdas in the table capture nothing.
  void (*act)(Screen&);
  int row, column;  // where the cursor ends up
};

// Printing with print_at ends the line afterwards, while print leaves the cursor behind its text.
// From column 38, WXY fills row 3 and Z wraps to row 4, so the line's end leaves the cursor on row
// 5. Forty characters from column 1 end on row 4, because filling the last column does not use up
// a row of its own.
const CursorCase CURSOR_CASES[] = {
    {"print_at ends its line", [](Screen& s) { s.print_at(5, 10, "abc"); }, 6, 1},
    {"print alone does not",
     [](Screen& s) {
       s.locate(5, 10);
       s.print("abc");
     },
     5, 13},
    {"two prints run on",
     [](Screen& s) {
       s.locate(5, 10);
       s.print("ab");
       s.print("c");
     },
     5, 13},
    {"a full row ends on the next row, none skipped",
     [](Screen& s) { s.print_at(3, 1, std::string(40, 'x')); }, 4, 1},
    {"past column 40 wraps to the next row", [](Screen& s) { s.print_at(3, 38, "WXYZ"); }, 5, 1},
    {"locate keeps the cursor on the grid", [](Screen& s) { s.locate(0, 99); }, 1, 40},
    {"the bottom row keeps the cursor on the grid", [](Screen& s) { s.print_at(25, 39, "abc"); },
     25, 1},
    {"clear returns home",
     [](Screen& s) {
       s.print_at(9, 9, "x");
       s.clear();
     },
     1, 1},
};

TEST(ScreenText, CursorRules) {
  for (const auto& c : CURSOR_CASES) {
    Screen screen;
    c.act(screen);
    EXPECT_EQ(std::make_pair(screen.cursor_row(), screen.cursor_column()),
              std::make_pair(c.row, c.column))
        << c.what;
  }
}

TEST(ScreenText, WrappedTextContinuesAtColumnOneOfTheNextRow) {
  Screen screen;
  screen.print_at(3, 38, "WXYZ");
  EXPECT_EQ(std::string({screen.text_at(3, 38), screen.text_at(3, 39), screen.text_at(3, 40)}),
            "WXY");
  EXPECT_EQ(screen.text_at(4, 1), 'Z');
  EXPECT_EQ(cell_mismatches(screen, 4, 1, 'Z'), 0);
}

TEST(ScreenText, CaptureIsTwentyFiveLinesOfForty) {
  Screen screen;
  screen.print_at(2, 36, "LEVEL");
  screen.print_at(25, 40, "Z");
  const std::string capture = screen.text_capture();
  ASSERT_EQ(capture.size(), 25u * 41u);
  // Each line is 40 characters and a newline, so the newline of row 1 is at index 40 and that of
  // row 25 at 1024.
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(capture[row * 41 - 1], '\n') << row;
  EXPECT_EQ(capture.substr(41, 41), std::string(35, ' ') + "LEVEL\n");
  EXPECT_EQ(capture.substr(24 * 41), std::string(39, ' ') + "Z\n");
  // Cells never printed to are captured as blanks: 1000 cells less the six letters leaves 994.
  EXPECT_EQ(std::count(capture.begin(), capture.end(), ' '), 25 * 40 - 6);
}

TEST(ScreenText, ClearBlanksPixelsAndText) {
  Screen screen;
  screen.box(0, 0, 319, 199, 1);
  screen.print_at(10, 10, "CHECK");
  // Taken after the drawing, so that the rise checked below is due to clear alone.
  const auto before = screen.revision();
  screen.clear();
  EXPECT_TRUE(lit_pixels(screen).empty());
  EXPECT_EQ(screen.text_capture(), Screen().text_capture());
  EXPECT_GT(screen.revision(), before);
}

TEST(Font, OnlyTheBlankIsEmpty) {
  for (int c = FONT_FIRST_CHAR; c <= FONT_LAST_CHAR; ++c) {
    const auto* glyph = glyph_of(static_cast<char>(c));
    const bool empty = std::all_of(glyph, glyph + 8, [](std::uint8_t row) { return row == 0; });
    // Works in both directions: the space must have no ink, and a character whose glyph was left
    // blank is caught.
    EXPECT_EQ(empty, c == ' ') << "character " << c;
  }
}

// Neighbouring characters never touch: the rightmost column stays dark, and only characters that
// reach below the line use the bottom row.
TEST(Font, GlyphsKeepTheirSpacing) {
  const std::string descenders = "gjpqy,_";
  for (int c = FONT_FIRST_CHAR; c <= FONT_LAST_CHAR; ++c) {
    const auto* glyph = glyph_of(static_cast<char>(c));
    // Bit 0 is the rightmost pixel, as 0x80 >> 7 is 1.
    for (int y = 0; y < 8; ++y) EXPECT_EQ(glyph[y] & 1, 0) << "character " << c << " row " << y;
    const bool descends = descenders.find(static_cast<char>(c)) != std::string::npos;
    // An equality, so the listed characters must reach the bottom row and the others must stay out
    // of it.
    EXPECT_EQ(glyph[7] != 0, descends) << "character " << c;
  }
}

TEST(Font, DistinctCharactersLookDistinct) {
  std::set<std::string> seen;
  for (int c = FONT_FIRST_CHAR; c <= FONT_LAST_CHAR; ++c) {
    const auto* glyph = glyph_of(static_cast<char>(c));
    // The eight bytes of a glyph serve as the key, zeros included, and insert reports false when
    // an earlier character had the same shape.
    EXPECT_TRUE(seen.insert(std::string(glyph, glyph + 8)).second) << "character " << c;
  }
}

}  // namespace
}  // namespace korvald
