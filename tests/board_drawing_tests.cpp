#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "backends/headless/headless.h"
#include "display/board_drawing.h"
#include "platform/board_squares.h"
#include "rules/position.h"

namespace korvald {
namespace {

constexpr std::uint32_t SEED = 20240611;

struct TestGame {
  TestGame(bool white_at_bottom, int monitor_choice) {
    game.black_is_computer = white_at_bottom ? 1 : 0;
    game.monitor_choice = static_cast<i16>(monitor_choice);
  }
  HeadlessPlatform platform{Files(".", "."), SEED, KeyScript{}};
  Game game{platform};
  Screen& screen() { return game.screen(); }
};

// The board's geometry as the player sees it: a1 at the bottom left with White at the bottom,
// at the top right otherwise; 24 pixels from file to file, 18 from rank to rank.
int left_x(bool white_at_bottom, int file) {
  return white_at_bottom ? 64 + 24 * (file - 1) : 232 - 24 * (file - 1);
}
int bottom_y(bool white_at_bottom, int rank) {
  return white_at_bottom ? 148 - 18 * (rank - 1) : 22 + 18 * (rank - 1);
}
// Colour of an empty square with magenta dark squares.
int empty_square_colour(int file, int rank) { return (file + rank) % 2 == 0 ? 2 : 1; }

const char* orientation_name(bool white_at_bottom) {
  return white_at_bottom ? "WhiteAtBottom" : "BlackAtBottom";
}

struct CornerCase {
  bool white_at_bottom;
  int monitor_choice;
  int file, rank;
  int left, top, right, bottom;
  int colour;
};

class SquareCorners : public ::testing::TestWithParam<CornerCase> {};

TEST_P(SquareCorners, PaintsTheBoxAndNothingAround) {
  const CornerCase& c = GetParam();
  TestGame t(c.white_at_bottom, c.monitor_choice);
  draw_square(t.game, c.file, c.rank);

  for (int y = c.top - 1; y <= c.bottom + 1; ++y)
    for (int x = c.left - 1; x <= c.right + 1; ++x) {
      const bool inside = x >= c.left && x <= c.right && y >= c.top && y <= c.bottom;
      ASSERT_EQ(t.screen().pixel(x, y), inside ? c.colour : 0) << x << "," << y;
    }
  EXPECT_EQ(t.game.draw_file, c.file);
  EXPECT_EQ(t.game.draw_rank, c.rank);
  EXPECT_EQ(t.game.anchor_x, c.left);
  EXPECT_EQ(t.game.anchor_y, c.bottom);
}

INSTANTIATE_TEST_SUITE_P(
    BothOrientations, SquareCorners,
    ::testing::Values(CornerCase{true, 0, 1, 1, 64, 130, 88, 148, 2},     // a1 bottom left
                      CornerCase{true, 0, 8, 8, 232, 4, 256, 22, 2},      // h8 top right
                      CornerCase{true, 1, 8, 1, 232, 130, 256, 148, 1},   // h1 bottom right
                      CornerCase{false, 0, 1, 1, 232, 4, 256, 22, 2},     // a1 top right
                      CornerCase{false, 0, 8, 8, 64, 130, 88, 148, 2},    // h8 bottom left
                      CornerCase{false, 1, 1, 8, 232, 130, 256, 148, 1},  // a8 bottom right
                      CornerCase{false, 0, 4, 4, 160, 58, 184, 76, 2}));  // d4

struct ColourCase {
  const char* name;
  int monitor_choice;
  int piece;
  int file, rank;
  int square_colour;
  int figure_colour;  // -1 when the square is empty
};

class SquareColours : public ::testing::TestWithParam<ColourCase> {};

TEST_P(SquareColours, SquareAndFigureColours) {
  const ColourCase& c = GetParam();
  TestGame t(true, c.monitor_choice);
  t.game.board[1][c.rank][c.file] = static_cast<i16>(c.piece);
  draw_square(t.game, c.file, c.rank);

  // The whole box, edges included, is in the square colour where no figure reaches.
  const int x = left_x(true, c.file);
  const int y = bottom_y(true, c.rank);
  for (int a = 0; a <= 24; ++a) {
    EXPECT_EQ(t.screen().pixel(x + a, y), c.square_colour) << "bottom edge " << a;
    EXPECT_EQ(t.screen().pixel(x + a, y - 18), c.square_colour) << "top edge " << a;
  }
  for (int b = 0; b <= 18; ++b) {
    EXPECT_EQ(t.screen().pixel(x, y - b), c.square_colour) << "left edge " << b;
    EXPECT_EQ(t.screen().pixel(x + 24, y - b), c.square_colour) << "right edge " << b;
  }
  // (12, 7) lies in the body of the pawn and the rook.
  const int centre = t.screen().pixel(x + 12, y - 7);
  if (c.figure_colour < 0) {
    EXPECT_EQ(centre, c.square_colour);
  } else {
    EXPECT_EQ(centre, c.figure_colour);
    EXPECT_EQ(t.game.draw_colour, c.figure_colour);
  }
}

INSTANTIATE_TEST_SUITE_P(
    MonitorChoices, SquareColours,
    ::testing::Values(ColourCase{"EmptyDarkMagenta", 0, EMPTY, 1, 1, 2, -1},
                      ColourCase{"EmptyLightCyan", 0, EMPTY, 2, 1, 1, -1},
                      ColourCase{"EmptyDarkBlack", 1, EMPTY, 1, 1, 0, -1},
                      ColourCase{"EmptyLightCyanMonitor1", 1, EMPTY, 2, 1, 1, -1},
                      ColourCase{"BlackRookOnDarkGetsWhiteSquare", 1, -ROOK, 1, 1, 3, 0},
                      ColourCase{"BlackPawnOnLight", 1, -PAWN, 2, 1, 1, 0},
                      ColourCase{"WhiteRookOnDarkKeepsBlackSquare", 1, ROOK, 1, 1, 0, 3},
                      ColourCase{"BlackRookOnMagenta", 0, -ROOK, 1, 1, 2, 0},
                      ColourCase{"WhitePawnOnCyan", 0, PAWN, 2, 1, 1, 3},
                      ColourCase{"WhiteQueenOnMagenta", 0, QUEEN, 3, 3, 2, 3}),
    [](const auto& info) { return std::string(info.param.name); });

class Orientation : public ::testing::TestWithParam<bool> {};

std::string orientation_test_name(const ::testing::TestParamInfo<bool>& info) {
  return orientation_name(info.param);
}

INSTANTIATE_TEST_SUITE_P(Both, Orientation, ::testing::Bool(), orientation_test_name);

// A pointer on the board names the square the player sees there: every pixel of the drawn empty
// board has the colour of the square it is taken for, and off the squares it is taken for none.
TEST_P(Orientation, EveryPixelIsTakenForTheSquareDrawnThere) {
  const bool white_at_bottom = GetParam();
  TestGame t(white_at_bottom, 0);
  draw_board(t.game);
  int squares_seen = 0;
  for (int y = 0; y < Screen::HEIGHT; ++y)
    for (int x = 0; x < Screen::WIDTH; ++x) {
      const auto square = square_at(x, y, white_at_bottom);
      if (!square) {
        // The frame's border, or beyond the board.
        EXPECT_TRUE(t.screen().pixel(x, y) == 3 || x < 64 || x > 256 || y < 4 || y > 148)
            << x << "," << y << " shows a square but is taken for none";
        continue;
      }
      ++squares_seen;
      ASSERT_EQ(t.screen().pixel(x, y), empty_square_colour(square->file, square->rank))
          << x << "," << y << " taken for file " << square->file << ", rank " << square->rank;
    }
  EXPECT_EQ(squares_seen, 193 * 145);
  // The corners the player sees: a1 bottom left with White at the bottom, top right with Black.
  const BoardSquare a1{1, 1}, h8{8, 8};
  EXPECT_EQ(square_at(65, 147, white_at_bottom), white_at_bottom ? a1 : h8);
  EXPECT_EQ(square_at(255, 5, white_at_bottom), white_at_bottom ? h8 : a1);
}

// Squares are painted file by file, rank by rank, so the higher file owns a shared column and
// the higher rank a shared row, whichever way the board is turned.
TEST_P(Orientation, LaterSquaresOwnSharedEdges) {
  const bool white_at_bottom = GetParam();
  TestGame t(white_at_bottom, 0);
  draw_board(t.game);

  for (int file = 1; file <= 8; ++file)
    for (int rank = 1; rank <= 8; ++rank) {
      const int x = left_x(white_at_bottom, file);
      const int y = bottom_y(white_at_bottom, rank);
      if (file < 8) {
        const int shared_x = std::max(x, left_x(white_at_bottom, file + 1));
        EXPECT_EQ(t.screen().pixel(shared_x, y - 9), empty_square_colour(file + 1, rank))
            << "column between files " << file << " and " << file + 1 << ", rank " << rank;
      }
      if (rank < 8) {
        const int shared_y = std::min(y, bottom_y(white_at_bottom, rank + 1));
        EXPECT_EQ(t.screen().pixel(x + 12, shared_y), empty_square_colour(file, rank + 1))
            << "row between ranks " << rank << " and " << rank + 1 << ", file " << file;
      }
    }
}

TEST_P(Orientation, RepaintRecoloursItsOwnEdges) {
  const bool white_at_bottom = GetParam();
  TestGame t(white_at_bottom, 1);
  draw_board(t.game);
  t.game.board[1][4][4] = -PAWN;  // on d4, a dark square: repainted white under the figure
  draw_square(t.game, 4, 4);

  const int x = left_x(white_at_bottom, 4);
  const int y = bottom_y(white_at_bottom, 4);
  for (int a = 0; a <= 24; ++a) {
    EXPECT_EQ(t.screen().pixel(x + a, y), 3) << a;
    EXPECT_EQ(t.screen().pixel(x + a, y - 18), 3) << a;
  }
  // Beyond the edges the light neighbours are untouched (their corners belong to the dark
  // diagonal neighbours).
  for (int a = 1; a <= 23; ++a) {
    EXPECT_EQ(t.screen().pixel(x + a, y + 1), 1) << "neighbour below " << a;
    EXPECT_EQ(t.screen().pixel(x + a, y - 19), 1) << "neighbour above " << a;
  }
  for (int b = 0; b <= 18; ++b) {
    EXPECT_EQ(t.screen().pixel(x, y - b), 3) << b;
    EXPECT_EQ(t.screen().pixel(x + 24, y - b), 3) << b;
  }
  for (int b = 1; b <= 17; ++b) {
    EXPECT_EQ(t.screen().pixel(x - 1, y - b), 1) << "neighbour left " << b;
    EXPECT_EQ(t.screen().pixel(x + 25, y - b), 1) << "neighbour right " << b;
  }
}

TEST_P(Orientation, FrameShowsAsBorder) {
  TestGame t(GetParam(), 0);
  draw_board(t.game);

  constexpr int SQUARE = -1;  // a square colour, 1 or 2, never the frame's
  struct Probe {
    int x, y, colour;
  };
  std::vector<Probe> probes;
  // Left and right borders, 3 wide, on rows with and without a rank digit beside them.
  for (int y : {12, 30, 75, 140, 148}) {
    for (int x : {56, 60, 260}) probes.push_back({x, y, 0});
    for (int x : {61, 62, 63, 257, 258, 259}) probes.push_back({x, y, 3});
    for (int x : {64, 256}) probes.push_back({x, y, SQUARE});
  }
  // Top and bottom borders, 2 high.
  for (int x : {61, 100, 259}) {
    for (int y : {1, 151}) probes.push_back({x, y, 0});
    for (int y : {2, 3, 149, 150}) probes.push_back({x, y, 3});
  }
  for (int y : {4, 148}) probes.push_back({100, y, SQUARE});

  for (const Probe& p : probes) {
    const int pixel = t.screen().pixel(p.x, p.y);
    if (p.colour == SQUARE) {
      EXPECT_TRUE(pixel == 1 || pixel == 2) << p.x << "," << p.y << " is " << pixel;
    } else {
      EXPECT_EQ(pixel, p.colour) << p.x << "," << p.y;
    }
  }
}

// The text grid as the player would read it, with the given texts placed at (row, column).
struct PlacedText {
  int row, column;
  std::string text;
};
std::string text_screen(const std::vector<PlacedText>& texts) {
  std::vector<std::string> rows(Screen::ROWS, std::string(Screen::COLUMNS, ' '));
  for (const PlacedText& t : texts) rows[t.row - 1].replace(t.column - 1, t.text.size(), t.text);
  std::string screen;
  for (const std::string& row : rows) screen += row + "\n";
  return screen;
}

std::vector<PlacedText> board_labels(bool white_at_bottom) {
  const char* ranks = white_at_bottom ? "87654321" : "12345678";
  std::vector<PlacedText> labels;
  const int rows[] = {2, 5, 7, 9, 12, 14, 16, 18};
  for (int i = 0; i < 8; ++i) labels.push_back({rows[i], 6, std::string(1, ranks[i])});
  labels.push_back({20, 10, white_at_bottom ? "A  B  C  D  E  F  G  H" : "H  G  F  E  D  C  B  A"});
  labels.push_back({22, 3, "-WHITE-"});
  labels.push_back({22, 31, "-BLACK-"});
  return labels;
}

TEST_P(Orientation, NewGameBoardTexts) {
  TestGame t(GetParam(), 0);
  t.game.level_depth = 3;
  t.game.level_odd = 1;  // level 3
  new_game_board(t.game);

  auto expected = board_labels(GetParam());
  expected.push_back({2, 36, "LEVEL"});
  expected.push_back({3, 38, "3"});
  EXPECT_EQ(t.screen().text_capture(), text_screen(expected));
}

TEST_P(Orientation, DrawBoardLeavesTheLevelAreaEmpty) {
  TestGame t(GetParam(), 1);
  draw_board(t.game);
  EXPECT_EQ(t.screen().text_capture(), text_screen(board_labels(GetParam())));
}

// A figure looks the same whichever way the board is turned; only its anchor moves.
TEST(DrawSquare, FigureIsTheSameInBothOrientations) {
  for (int piece : {+KNIGHT, -BISHOP, +QUEEN, -KING}) {
    std::vector<int> blocks[2];
    for (bool white_at_bottom : {true, false}) {
      TestGame t(white_at_bottom, 0);
      t.game.board[1][4][5] = static_cast<i16>(piece);  // e4
      draw_square(t.game, 5, 4);
      const int x = left_x(white_at_bottom, 5);
      const int y = bottom_y(white_at_bottom, 4);
      for (int b = 0; b <= 18; ++b)
        for (int a = 0; a <= 24; ++a)
          blocks[white_at_bottom].push_back(t.screen().pixel(x + a, y - b));
    }
    EXPECT_EQ(blocks[0], blocks[1]) << "piece " << piece;
  }
}

struct LevelCase {
  int depth, odd;
  const char* shown;
};

class LevelDigit : public ::testing::TestWithParam<LevelCase> {};

TEST_P(LevelDigit, PrintedAsANumberUnderLevel) {
  TestGame t(true, 0);
  t.game.level_depth = static_cast<i16>(GetParam().depth);
  t.game.level_odd = static_cast<i16>(GetParam().odd);
  new_game_board(t.game);
  const std::string text = t.screen().text_capture();
  EXPECT_EQ(text.substr(1 * 41 + 35, 5), "LEVEL");
  EXPECT_EQ(text.substr(2 * 41 + 36, 3), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Digits, LevelDigit,
                         ::testing::Values(LevelCase{2, 0, " 0 "}, LevelCase{4, 1, " 5 "},
                                           LevelCase{6, 1, " 9 "}));

TEST(NewGameBoard, SixtyFourTicksOfRandomPitchInPaintOrder) {
  TestGame t(true, 0);
  HeadlessPlatform twin(Files(".", "."), SEED, KeyScript{});
  new_game_board(t.game);

  const auto& tones = t.platform.tones();
  ASSERT_EQ(tones.size(), 64u);
  for (const ToneRecord& tone : tones) {
    const float draw = twin.random();
    EXPECT_EQ(tone.frequency_hz, std::lround(draw * 1000.0f + 500.0f)) << draw;
    EXPECT_GE(tone.frequency_hz, 500);
    EXPECT_LE(tone.frequency_hz, 1500);
    EXPECT_EQ(tone.duration_ticks, 1);
  }
  // One draw per square and no more.
  EXPECT_EQ(t.platform.random(), twin.random());
}

TEST(NewGameBoard, StartsAFreshPictureAndPositionOnly) {
  TestGame t(true, 0);
  t.screen().print_at(23, 3, "00:12:34");
  t.screen().box(0, 160, 319, 199, 2);
  t.game.board[1][4][4] = -QUEEN;
  t.game.move_number = 7;
  t.game.side_to_move = BLACK;
  t.game.white_clock = "00:12:34";

  new_game_board(t.game);

  State start;
  set_start_position(start);
  EXPECT_EQ(t.game.board[1], start.board[1]);
  EXPECT_EQ(t.game.move_number, 7);
  EXPECT_EQ(t.game.side_to_move, BLACK);
  EXPECT_EQ(t.game.white_clock, "00:12:34");
  EXPECT_EQ(t.screen().text_at(23, 3), ' ');
  EXPECT_EQ(t.screen().pixel(300, 199), 0);
  // d4 empty again: its centre shows the square, not a queen.
  EXPECT_EQ(t.screen().pixel(left_x(true, 4) + 12, bottom_y(true, 4) - 9), 2);
  // The White king stands on e1, the Black king on e8: the upright stroke of the K.
  EXPECT_EQ(t.screen().pixel(left_x(true, 5) + 5, bottom_y(true, 1) - 9), 3);
  EXPECT_EQ(t.screen().pixel(left_x(true, 5) + 5, bottom_y(true, 8) - 9), 0);
}

}  // namespace
}  // namespace korvald
