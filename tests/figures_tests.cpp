// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "display/figures.h"
#include "rules/state.h"

namespace korvald {
namespace {

constexpr int GROUND = 1;  // neither a piece colour nor its contrast
// The anchor is the square's lower left corner, so the checks read columns 100 to 124 and rows 102
// to 120.
constexpr int ANCHOR_X = 100;
constexpr int ANCHOR_Y = 120;

using FigureFn = void (*)(Screen&, int, int, int);

// The ground must differ from both drawing colours. On a ground of 0 or 3 a pixel drawn in that
// colour could not be told from one left untouched.
Screen ground_screen() {
  Screen screen;
  screen.box(0, 0, Screen::WIDTH - 1, Screen::HEIGHT - 1, GROUND);
  return screen;
}

// Pixel (a, b) of the square anchored at the test anchor: a right of it, b above it.
int square_pixel(const Screen& screen, int a, int b) {
  // Screen rows count downwards, hence the minus: b = 18 reads row 102.
  return screen.pixel(ANCHOR_X + a, ANCHOR_Y - b);
}

// One line per b from 17 down to 1, one character per a from 0 to 24:
// '#' the piece colour, 'o' its contrast, '.' untouched.
using Art = std::array<const char*, 17>;

// A picture needs all 17 rows of 25 characters. A missing row would be a null pointer and a short
// one would be read past its end, because expect_art indexes without checking.
struct ArtCase {
  const char* name;
  FigureFn draw;
  Art art;
};

// The knight and bishop are not here because their slanted parts have no single exact picture;
// SLANTED_CASES holds them.
const ArtCase ART_CASES[] = {
    {"pawn",
     draw_pawn,
     {
         ".........................",  // 17
         ".........................",  // 16
         ".........................",  // 15
         ".........................",  // 14
         ".........................",  // 13
         ".........................",  // 12
         ".........................",  // 11
         "...........###...........",  // 10
         "..........#####..........",  // 9
         "..........#####..........",  // 8
         "..........#####..........",  // 7
         "..........#####..........",  // 6
         "..........#####..........",  // 5
         "........#########........",  // 4
         "........#########........",  // 3
         "........#########........",  // 2
         ".........................",  // 1
     }},
    {"rook",
     draw_rook,
     {
         ".........................",  // 17
         "....#################....",  // 16
         "....#################....",  // 15
         "....#################....",  // 14
         "......##o##oo###o##......",  // 13
         "......##o##oo###o##......",  // 12
         "......##o##oo###o##......",  // 11
         "......##o##oo###o##......",  // 10
         "......#############......",  // 9
         "......#############......",  // 8
         "......#############......",  // 7
         "......#############......",  // 6
         "....#################....",  // 5
         "....#################....",  // 4
         "....#################....",  // 3
         ".........................",  // 2
         ".........................",  // 1
     }},
    {"queen",
     draw_queen,
     {
         "..........#####..........",  // 17
         "..........#o#o#..........",  // 16
         "..........#####..........",  // 15
         "...........###...........",  // 14
         ".........#######.........",  // 13
         "..........#####..........",  // 12
         "...........###...........",  // 11
         ".........#######.........",  // 10
         "........#########........",  // 9
         ".......###########.......",  // 8
         "......#############......",  // 7
         ".....###############.....",  // 6
         ".........##...##.........",  // 5
         ".........##...##.........",  // 4
         ".........##...##.........",  // 3
         "........o##...##o........",  // 2
         "........ooo...ooo........",  // 1
     }},
    {"king",
     draw_king,
     {
         ".........................",  // 17
         "....###.....####.........",  // 16
         "....###....####..........",  // 15
         "....###...####...........",  // 14
         "....###..####............",  // 13
         "....###.####.............",  // 12
         "....#######..............",  // 11
         "....######...............",  // 10
         "....#####................",  // 9
         "....######...............",  // 8
         "....###.###..............",  // 7
         "....###..###.............",  // 6
         "....###...###............",  // 5
         "....###....###...........",  // 4
         "....###.....###..........",  // 3
         "....###......###.........",  // 2
         ".........................",  // 1
     }},
};

// Every pixel of the 25x19 square, rows 0 and 18 untouched too.
void expect_art(const Screen& screen, const Art& art, int colour) {
  for (int b = 0; b <= 18; ++b)
    for (int a = 0; a <= 24; ++a) {
      // The top line of a picture is index 0, so b = 17 reads art[0] and b = 1 reads art[16]. Rows
      // 0 and 18 have no line and count as untouched.
      const char cell = (b >= 1 && b <= 17) ? art[17 - b][a] : '.';
      // The contrast is 3 minus the colour: a figure in 3 has marks in 0, and one in 0 has marks
      // in 3.
      const int expected = cell == '#' ? colour : cell == 'o' ? 3 - colour : GROUND;
      EXPECT_EQ(square_pixel(screen, a, b), expected) << "a=" << a << " b=" << b;
    }
}

class FigureArt : public ::testing::TestWithParam<std::tuple<ArtCase, int>> {};

TEST_P(FigureArt, DrawsExactPixels) {
  const auto& [figure, colour] = GetParam();
  Screen screen = ground_screen();
  figure.draw(screen, ANCHOR_X, ANCHOR_Y, colour);
  expect_art(screen, figure.art, colour);
}

INSTANTIATE_TEST_SUITE_P(WhiteAndBlack, FigureArt,
                         ::testing::Combine(::testing::ValuesIn(ART_CASES),
                                            ::testing::Values(3, 0)),
                         [](const auto& info) {
                           // Test names must be unique and may hold only letters, digits and
                           // underscores, so the colour becomes a word, as in pawn_white.
                           return std::string(std::get<0>(info.param).name) +
                                  (std::get<1>(info.param) == 3 ? "_white" : "_black");
                         });

// The slanted fans may rasterise either way; their ends, their axis and the eye may not.
struct SlantedCase {
  const char* name;
  FigureFn draw;
  // All four limits are inclusive. They only forbid pixels outside; the body pixels below touch
  // each side and so keep the box from being too wide.
  int left, right, bottom, top;               // bounding box in (a, b)
  int base_left, base_right;                  // the solid base, rows 3 to 5
  std::vector<std::array<int, 2>> body;       // pixels in the piece colour
  // The list must be complete and free of duplicates, because its size is compared with the number
  // of contrast pixels found.
  std::vector<std::array<int, 2>> contrasts;  // every pixel in the contrast colour
};

// The knight's body reaches left to {3, 8}, up to {11, 15}, right to {20, 6} and down to {4, 3},
// one pixel for each side of its box. The bishop's empty last list means that it may show no
// contrast pixel at all.
const SlantedCase SLANTED_CASES[] = {
    {"knight",
     draw_knight,
     3,
     20,
     3,
     15,
     4,
     20,
     {{3, 8},
      {11, 15},
      {11, 10},
      {15, 13},
      {12, 15},
      {12, 10},
      {12, 14},
      {7, 6},
      {20, 6},
      {4, 3},
      {20, 5}},
     {{9, 13}, {10, 13}, {11, 13}}},
    {"bishop",
     draw_bishop,
     6,
     18,
     3,
     16,
     6,
     18,
     {{12, 16}, {12, 11}, {12, 6}, {9, 6}, {15, 6}, {6, 3}, {18, 5}},
     {}},
};

class SlantedFigure : public ::testing::TestWithParam<std::tuple<SlantedCase, int>> {};

TEST_P(SlantedFigure, KeepsEndsAxisAndEye) {
  const auto& [figure, colour] = GetParam();
  Screen screen = ground_screen();
  figure.draw(screen, ANCHOR_X, ANCHOR_Y, colour);

  int contrast_count = 0;
  for (int b = 0; b <= 18; ++b)
    for (int a = 0; a <= 24; ++a) {
      const int pixel = square_pixel(screen, a, b);
      const bool inside =
          a >= figure.left && a <= figure.right && b >= figure.bottom && b <= figure.top;
      // Inside the box an unlisted pixel may be ground or piece colour, which leaves room for
      // either way of drawing the slants.
      if (!inside) {
        EXPECT_EQ(pixel, GROUND) << "a=" << a << " b=" << b;
      }
      if (pixel == 3 - colour) ++contrast_count;
    }
  for (auto [a, b] : figure.body) EXPECT_EQ(square_pixel(screen, a, b), colour) << a << "," << b;
  for (auto [a, b] : figure.contrasts)
    EXPECT_EQ(square_pixel(screen, a, b), 3 - colour) << a << "," << b;
  // Together with the loop above this fixes the exact set: the knight's three eye pixels are right
  // and the total is three, so there is no fourth.
  EXPECT_EQ(contrast_count, static_cast<int>(figure.contrasts.size()));
  for (int b = 3; b <= 5; ++b)
    for (int a = figure.base_left; a <= figure.base_right; ++a)
      EXPECT_EQ(square_pixel(screen, a, b), colour) << a << "," << b;
}

INSTANTIATE_TEST_SUITE_P(WhiteAndBlack, SlantedFigure,
                         ::testing::Combine(::testing::ValuesIn(SLANTED_CASES),
                                            ::testing::Values(3, 0)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) +
                                  (std::get<1>(info.param) == 3 ? "_white" : "_black");
                         });

TEST(DrawFigure, DispatchesKindsOneToSix) {
  // The order is the kind number less one, so PAWN must be 1 and the kinds must run on without
  // gaps up to KING.
  const FigureFn by_kind[] = {draw_pawn, draw_knight, draw_bishop,
                              draw_rook, draw_queen,  draw_king};
  for (int kind = PAWN; kind <= KING; ++kind) {
    Screen expected = ground_screen();
    by_kind[kind - 1](expected, ANCHOR_X, ANCHOR_Y, 3);
    Screen actual = ground_screen();
    draw_figure(actual, kind, ANCHOR_X, ANCHOR_Y, 3);
    // The comparison goes beyond the figure's square, so a stray pixel elsewhere on the screen
    // fails too.
    EXPECT_EQ(
        0, std::memcmp(expected.pixel_data(), actual.pixel_data(), Screen::WIDTH * Screen::HEIGHT))
        << "kind " << kind;
  }
}

TEST(DrawFigure, DrawsNothingForOtherKinds) {
  const Screen untouched = ground_screen();
  // 0 and 7 lie just outside the valid range, and -1 and -6 are valid kinds with the sign turned,
  // which must not be drawn as their positive twins.
  for (int kind : {0, 7, -1, -6, 99}) {
    Screen screen = ground_screen();
    draw_figure(screen, kind, ANCHOR_X, ANCHOR_Y, 3);
    EXPECT_EQ(
        0, std::memcmp(untouched.pixel_data(), screen.pixel_data(), Screen::WIDTH * Screen::HEIGHT))
        << "kind " << kind;
  }
}

}  // namespace
}  // namespace korvald
