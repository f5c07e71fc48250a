// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
#include "display/figures.h"

#include "rules/state.h"

namespace korvald {

namespace {

// A figure's drawing steps in square-relative points: (a, b) is a pixels right of the anchor
// and b pixels above it.
class Figure {
 public:
  Figure(Screen& screen, int x, int y) : screen_(screen), x_(x), y_(y) {}

  void box(int a1, int b1, int a2, int b2, int colour) {
    screen_.box(x_ + a1, y_ - b1, x_ + a2, y_ - b2, colour);
  }
  void line(int a1, int b1, int a2, int b2, int colour) {
    screen_.line(x_ + a1, y_ - b1, x_ + a2, y_ - b2, colour);
  }
  void dot(int a, int b, int colour) { screen_.dot(x_ + a, y_ - b, colour); }

 private:
  Screen& screen_;
  int x_, y_;
};

// Eyes, windows and slits stand out in the other colour of the pair 0/3.
int contrast(int colour) { return 3 - colour; }

}  // namespace

void draw_pawn(Screen& screen, int x, int y, int colour) {
  Figure f(screen, x, y);
  f.box(10, 5, 14, 9, colour);
  f.box(8, 2, 16, 4, colour);
  f.line(11, 10, 13, 10, colour);
}

void draw_knight(Screen& screen, int x, int y, int colour) {
  Figure f(screen, x, y);
  f.box(4, 3, 20, 5, colour);
  for (int b = 15; b >= 10; --b) {  // the neck and the face, top down
    f.line(3, 8, 11, b, colour);
    f.line(15, 13, 12, b, colour);
  }
  for (int a = 7; a <= 20; ++a) f.line(12, 14, a, 6, colour);  // the chest
  f.line(9, 13, 11, 13, contrast(colour));                     // the eye
}

void draw_bishop(Screen& screen, int x, int y, int colour) {
  Figure f(screen, x, y);
  f.box(6, 3, 18, 5, colour);
  for (int a = 9; a <= 15; ++a) f.line(12, 16, a, 6, colour);  // the mitre
}

void draw_rook(Screen& screen, int x, int y, int colour) {
  Figure f(screen, x, y);
  f.box(4, 3, 20, 5, colour);
  f.box(4, 14, 20, 16, colour);
  f.box(6, 6, 18, 13, colour);
  f.box(8, 10, 8, 13, contrast(colour));  // three slits: one, one and two pixels wide
  f.box(16, 10, 16, 13, contrast(colour));
  f.box(11, 10, 12, 13, contrast(colour));
}

void draw_queen(Screen& screen, int x, int y, int colour) {
  Figure f(screen, x, y);
  f.box(8, 1, 10, 2, contrast(colour));  // feet, partly covered by the legs
  f.box(14, 1, 16, 2, contrast(colour));
  f.box(9, 2, 10, 5, colour);
  f.box(14, 2, 15, 5, colour);
  for (int b = 10; b >= 6; --b) f.line(b - 1, b, 25 - b, b, colour);   // skirt, widening down
  for (int b = 13; b >= 11; --b) f.line(22 - b, b, b + 2, b, colour);  // body, narrowing down
  f.line(11, 14, 13, 14, colour);                                      // neck
  f.box(10, 15, 14, 17, colour);                                       // head
  f.dot(11, 16, contrast(colour));
  f.dot(13, 16, contrast(colour));
}

void draw_king(Screen& screen, int x, int y, int colour) {
  Figure f(screen, x, y);
  f.box(4, 16, 6, 2, colour);                                         // the upright of the K
  for (int b = 9; b <= 16; ++b) f.line(b - 4, b, b - 1, b, colour);   // the upper arm
  for (int b = 2; b <= 9; ++b) f.line(15 - b, b, 17 - b, b, colour);  // the lower leg
}

void draw_figure(Screen& screen, int kind, int x, int y, int colour) {
  switch (kind) {
    case PAWN:
      draw_pawn(screen, x, y, colour);
      break;
    case KNIGHT:
      draw_knight(screen, x, y, colour);
      break;
    case BISHOP:
      draw_bishop(screen, x, y, colour);
      break;
    case ROOK:
      draw_rook(screen, x, y, colour);
      break;
    case QUEEN:
      draw_queen(screen, x, y, colour);
      break;
    case KING:
      draw_king(screen, x, y, colour);
      break;
    default:
      break;  // not a piece: nothing to draw
  }
}

}  // namespace korvald
