#include "display/board_drawing.h"

#include <cmath>

#include "display/figures.h"
#include "platform/board_squares.h"
#include "platform/number_format.h"
#include "rules/level.h"
#include "rules/position.h"
#include "rules/screen_layout.h"

namespace korvald {

namespace {

constexpr int LIGHT_SQUARE_COLOUR = 1;
constexpr int WHITE_PIECE_COLOUR = 3;
constexpr int BLACK_PIECE_COLOUR = 0;
// Dark squares are magenta, or background black when the player asked for it.
int dark_square_colour(const Game& g) { return g.monitor_choice == 1 ? 0 : 2; }

void sound_square_tone(Game& g) {
  const float draw = g.platform.random();
  const int frequency_hz = static_cast<int>(std::lround(draw * 1000.0f + 500.0f));
  g.platform.sound(frequency_hz, 1);
}

void paint_square_box(Game& g, int colour) {
  g.screen().box(g.anchor_x, g.anchor_y, g.anchor_x + BOARD_SQUARE_WIDTH,
                 g.anchor_y - BOARD_SQUARE_HEIGHT, colour);
}

struct Label {
  int row;
  int column;
  const char* white_at_bottom;
  const char* black_at_bottom;
};

// In the order they are printed. The rank digits are one-character texts, not numbers: a
// number's trailing blank would erase the left edge of the frame.
constexpr Label BOARD_LABELS[] = {
    {2, 6, "8", "1"},
    {5, 6, "7", "2"},
    {12, 6, "4", "5"},
    {14, 6, "3", "6"},
    {16, 6, "2", "7"},
    {18, 6, "1", "8"},
    {20, 10, "A  B  C  D  E  F  G  H", "H  G  F  E  D  C  B  A"},
    {7, 6, "6", "3"},
    {9, 6, "5", "4"},
};

}  // namespace

bool white_at_bottom(const Game& g) { return g.black_is_computer == 1; }

void new_game_board(Game& g) {
  Screen& screen = g.screen();
  screen.clear();
  screen.print_at(LEVEL_LABEL_CELL, "LEVEL");
  screen.print_at(LEVEL_DIGIT_CELL, number_text(level_of(g).digit()));
  set_start_position(g);
  draw_board(g);
}

void draw_board(Game& g) {
  Screen& screen = g.screen();
  screen.box(61, 2, 259, 150, 3);  // the frame; the squares leave a border of it
  // File by file, rank by rank: the later square owns the pixel row or column it shares.
  for (int file = 1; file <= 8; ++file)
    for (int rank = 1; rank <= 8; ++rank) draw_square(g, file, rank);
  const bool white_below = white_at_bottom(g);
  for (const Label& label : BOARD_LABELS)
    screen.print_at(label.row, label.column,
                    white_below ? label.white_at_bottom : label.black_at_bottom);
  screen.print_at(WHITE_LABEL_CELL, "-WHITE-");
  screen.print_at(BLACK_LABEL_CELL, "-BLACK-");
  // Deliberately no "LEVEL" here: after a position set-up that area stays empty until the level
  // is changed.
}

void draw_square(Game& g, int file, int rank) {
  g.draw_file = static_cast<i16>(file);
  g.draw_rank = static_cast<i16>(rank);
  sound_square_tone(g);

  const SquareAnchor anchor = square_anchor(file, rank, white_at_bottom(g));
  g.anchor_x = static_cast<i16>(anchor.x);
  g.anchor_y = static_cast<i16>(anchor.y);

  const bool dark = (file + rank) % 2 == 0;
  paint_square_box(g, dark ? dark_square_colour(g) : LIGHT_SQUARE_COLOUR);

  const int piece = g.board[1][rank][file];
  if (piece == EMPTY) return;
  if (piece > 0) {
    g.draw_colour = WHITE_PIECE_COLOUR;
  } else {
    g.draw_colour = BLACK_PIECE_COLOUR;
    // A black figure on a black square would vanish, so it gets a white square instead.
    if (dark && g.monitor_choice == 1) paint_square_box(g, 3);
  }
  draw_figure(g.screen(), std::abs(piece), g.anchor_x, g.anchor_y, g.draw_colour);
}

}  // namespace korvald
