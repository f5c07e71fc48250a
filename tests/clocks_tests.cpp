#include <gtest/gtest.h>

#include "rules/clocks.h"
#include "test_support.h"

namespace korvald {
namespace {

using testing::HeadlessGame;

constexpr std::int64_t SECOND_US = 1'000'000;

TEST(Clocks, NothingShowsOrSoundsUntilTheSecondChanges) {
  HeadlessGame h;
  Game& g = h.game;
  start_white_clock(g);
  update_clock(g);
  EXPECT_EQ(g.white_clock, "00:00:00");
  EXPECT_EQ(h.row(23), std::string(40, ' '));
  EXPECT_TRUE(h.platform.tones().empty());

  h.platform.advance_us(SECOND_US);
  update_clock(g);
  EXPECT_EQ(g.white_clock, "00:00:01");
  EXPECT_EQ(h.row(23).substr(2, 8), "00:00:01");
  ASSERT_EQ(h.platform.tones().size(), 1u);
  EXPECT_EQ(h.platform.tones()[0].frequency_hz, 20000);
  EXPECT_EQ(h.platform.tones()[0].duration_ticks, 1);

  // The tick tone itself moved time on, but not by a second: nothing new.
  update_clock(g);
  EXPECT_EQ(h.platform.tones().size(), 1u);
}

TEST(Clocks, SilentTickStillAdvancesAndPrints) {
  HeadlessGame h;
  Game& g = h.game;
  g.tick_sound = 0;
  // update_clock serves the side to move, so this has to be Black before the black clock can
  // advance.
  g.side_to_move = BLACK;
  start_black_clock(g);
  // Three seconds pass between updates, and the single update must add all of them.
  h.platform.advance_us(3 * SECOND_US);
  update_clock(g);
  EXPECT_EQ(g.black_clock, "00:00:03");
  EXPECT_EQ(h.row(23).substr(30, 8), "00:00:03");
  EXPECT_TRUE(h.platform.tones().empty());
}

TEST(Clocks, EachSideContinuesFromItsOwnTime) {
  HeadlessGame h;
  Game& g = h.game;
  g.white_clock = "00:05:00";
  g.black_clock = "01:00:00";
  start_white_clock(g);
  h.platform.advance_us(2 * SECOND_US);
  update_white_clock(g);
  EXPECT_EQ(g.white_clock, "00:05:02");

  // Time between turns is charged to nobody: Black's clock starts from its own string.
  h.platform.advance_us(10 * SECOND_US);
  g.side_to_move = BLACK;
  start_black_clock(g);
  h.platform.advance_us(SECOND_US);
  update_clock(g);
  EXPECT_EQ(g.black_clock, "01:00:01");
  EXPECT_EQ(g.white_clock, "00:05:02");
}

TEST(Clocks, ANewTurnWithinTheSameSecondReadsItsOwnTime) {
  HeadlessGame h;
  Game& g = h.game;
  g.white_clock = "00:05:00";
  g.black_clock = "01:00:00";
  start_white_clock(g);
  update_white_clock(g);
  g.side_to_move = BLACK;
  start_black_clock(g);
  update_clock(g);  // no time has passed since the clock was set
  EXPECT_EQ(g.black_clock, "01:00:00");
  EXPECT_TRUE(h.platform.tones().empty());
  h.platform.advance_us(SECOND_US - 1);
  update_clock(g);
  EXPECT_EQ(g.black_clock, "01:00:00");
  h.platform.advance_us(1);
  update_clock(g);
  EXPECT_EQ(g.black_clock, "01:00:01");
}

TEST(Clocks, PassesMidnight) {
  HeadlessGame h;
  Game& g = h.game;
  // This is 86399 seconds, the last of the day, so one more wraps to 0.
  g.white_clock = "23:59:59";
  start_white_clock(g);
  h.platform.advance_us(SECOND_US);
  update_white_clock(g);
  EXPECT_EQ(g.white_clock, "00:00:00");
}

TEST(Clocks, ShowPrintsWithoutReadingTheTime) {
  HeadlessGame h;
  Game& g = h.game;
  g.white_clock = "00:00:07";
  g.black_clock = "00:01:00";
  h.platform.advance_us(5 * SECOND_US);
  show_white_clock(g);
  show_black_clock(g);
  EXPECT_EQ(h.row(23).substr(2, 8), "00:00:07");
  EXPECT_EQ(h.row(23).substr(30, 8), "00:01:00");
  EXPECT_EQ(g.white_clock, "00:00:07");
}

TEST(ClockText, ConvertsBothWays) {
  EXPECT_EQ(clock_text(0), "00:00:00");
  EXPECT_EQ(clock_text(86399), "23:59:59");
  // 3725 is 1 * 3600 + 2 * 60 + 5.
  EXPECT_EQ(clock_text(3725), "01:02:05");
  EXPECT_EQ(clock_seconds("01:02:05"), 3725);
  // Wrong in turn: nothing at all, a one-digit hour, each field one past its range, wrong
  // separators, a letter, and a digit too many.
  for (const char* bad :
       {"", "1:02:05", "24:00:00", "00:60:00", "00:00:60", "00-00-00", "0a:00:00", "00:00:000"})
    EXPECT_FALSE(clock_seconds(bad)) << bad;
}

}  // namespace
}  // namespace korvald
