/*
 * Pins the arithmetic that places a 4:3 picture inside an output and picks whole scales for the
 * window and for smoothing. Hand-picked outputs pass through one parameterised test, and a sweep
 * over many sizes then checks the general properties behind those examples. The PrintTo overloads
 * are hooks that googletest calls to show a rectangle or a case in a failure report.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "backends/sdl/picture_geometry.h"

namespace korvald {

// Stays outside the unnamed namespace: googletest finds it by the namespace of its argument's
// type, and that lookup ignores unnamed namespaces nested inside.
void PrintTo(const PictureRect& r, std::ostream* out) {
  *out << r.width << "x" << r.height << " at (" << r.x << ", " << r.y << ")";
}

namespace {

struct FitCase {
  int output_width, output_height;
  PictureRect expected;
};

void PrintTo(const FitCase& c, std::ostream* out) {
  *out << c.output_width << "x" << c.output_height;
}

class FitPicture : public testing::TestWithParam<FitCase> {};

TEST_P(FitPicture, PlacesThePicture) {
  const FitCase& c = GetParam();
  EXPECT_EQ(fit_picture(c.output_width, c.output_height), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, FitPicture,
    testing::Values(FitCase{640, 480, {0, 0, 640, 480}},        // a window of scale 2
                    FitCase{1280, 1024, {0, 32, 1280, 960}},    // letterboxed top and bottom
                    FitCase{1920, 1080, {320, 60, 1280, 960}},  // whole scale, not fill
                    FitCase{700, 500, {30, 10, 640, 480}},      // resized a little larger
                    FitCase{959, 719, {159, 119, 640, 480}},    // just short of scale 3
                    FitCase{300, 300, {0, 37, 300, 225}},       // below one picture: fit 4:3
                    FitCase{200, 100, {33, 0, 133, 100}},
                    FitCase{1, 1, {0, 0, 1, 1}},  // never vanishes
                    FitCase{0, 480, {}}, FitCase{640, -1, {}}));

TEST(FitPicture, EveryOutputGetsACentredFourThreePictureInside) {
  for (int width = 1; width <= 1400; width += 7) {
    for (int height = 1; height <= 1100; height += 11) {
      const PictureRect p = fit_picture(width, height);
      SCOPED_TRACE(testing::Message() << width << "x" << height);
      ASSERT_GE(p.x, 0);
      ASSERT_GE(p.y, 0);
      ASSERT_LE(p.x + p.width, width);
      ASSERT_LE(p.y + p.height, height);
      // An odd remainder cannot be halved, so one spare pixel may stay at the right or bottom: 959
      // - 640 = 319 gives x = 159 and one column over.
      ASSERT_LE(width - p.width - 2 * p.x, 1);
      ASSERT_LE(height - p.height - 2 * p.y, 1);
      // 4:3 within one pixel of rounding.
      ASSERT_LE(std::abs(p.width * 3 - p.height * 4), 4);
      if (width >= PICTURE_WIDTH && height >= PICTURE_HEIGHT) {
        ASSERT_EQ(p.width % PICTURE_WIDTH, 0);
        ASSERT_EQ(p.width / PICTURE_WIDTH * PICTURE_HEIGHT, p.height);
        // The next whole scale would not fit.
        ASSERT_TRUE(p.width + PICTURE_WIDTH > width || p.height + PICTURE_HEIGHT > height);
      }
    }
  }
}

// Scale 4 needs 960 rows. A height of 1040 leaves 80 for the frame and gets it, but 1007 leaves
// only 47 and drops to 3. The result never falls below 1 here, even for a desktop of 100x100.
TEST(ScaleForDesktop, LeavesRoomForTheWindowFrame) {
  struct Case {
    int width, height, scale;
  };
  for (const Case& c : {Case{1920, 1040, 4}, Case{1920, 1007, 3}, Case{1366, 740, 2},
                        Case{3840, 2100, 8}, Case{320, 240, 1}, Case{100, 100, 1}})
    EXPECT_EQ(scale_for_desktop(c.width, c.height), c.scale) << c.width << "x" << c.height;
}

TEST(PrescaleFor, ReachesThePictureWithTheSmallestWholeFactors) {
  struct Case {
    PictureRect picture;
    Prescale expected;
  };
  for (const Case& c : {Case{{0, 0, 320, 240}, {1, 2}}, Case{{0, 0, 640, 480}, {2, 3}},
                        Case{{0, 0, 960, 720}, {3, 4}}, Case{{0, 0, 1600, 1200}, {5, 6}},
                        Case{{0, 0, 300, 225}, {1, 2}}, Case{{0, 0, 133, 100}, {1, 1}}}) {
    // Each axis rounds up on its own: for 640x480, columns need 640 / 320 = 2, while rows need 480
    // / 200 = 2.4 and so take 3.
    const Prescale p = prescale_for(c.picture, 320, 200);
    EXPECT_EQ(p, c.expected) << c.picture.width << "x" << c.picture.height;
    // Smoothing only ever shrinks, and by less than half, so no pixel row is skipped.
    EXPECT_GE(p.x * 320, c.picture.width);
    EXPECT_GE(p.y * 200, c.picture.height);
  }
}

}  // namespace
}  // namespace korvald
