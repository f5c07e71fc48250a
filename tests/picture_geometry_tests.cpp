#include <gtest/gtest.h>

#include <ostream>

#include "backends/sdl/picture_geometry.h"

namespace korvald {

// Stays outside the unnamed namespace: googletest finds it by the namespace of its argument's
// type, and that lookup ignores unnamed namespaces nested inside.
void PrintTo(const PictureRect& r, std::ostream* out) {
  *out << r.width << "x" << r.height << " at (" << r.x << ", " << r.y << ")";
}

void PrintTo(const WindowLayout& l, std::ostream* out) {
  *out << "picture ";
  PrintTo(l.picture, out);
  *out << ", panel " << (l.under ? "under " : "beside ");
  PrintTo(l.panel, out);
  *out << " at text scale " << l.text_scale;
}

void PrintTo(const PanelWindow& w, std::ostream* out) {
  *out << w.width << "x" << w.height << " at scale " << w.scale << (w.under ? ", panel under" : "");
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

struct PanelWindowCase {
  int desktop_width, desktop_height, player_scale;
  PanelWindow expected;
};

void PrintTo(const PanelWindowCase& c, std::ostream* out) {
  *out << c.desktop_width << "x" << c.desktop_height << " at scale " << c.player_scale;
}

class WindowForPanel : public testing::TestWithParam<PanelWindowCase> {};

TEST_P(WindowForPanel, KeepsThePanelOnTheDesktop) {
  const PanelWindowCase& c = GetParam();
  EXPECT_EQ(window_for_panel(c.desktop_width, c.desktop_height, c.player_scale), c.expected);
}

// The player's scale is the one the window opens with on each desktop (scale_for_desktop).
INSTANTIATE_TEST_SUITE_P(
    Desktops, WindowForPanel,
    testing::Values(PanelWindowCase{1280, 720, 2, {1152, 480, 2, false}},  // fits as it is
                    PanelWindowCase{1366, 768, 3, {1152, 480, 2, false}},  // one scale smaller
                    PanelWindowCase{1600, 900, 3, {1152, 480, 2, false}},
                    PanelWindowCase{1920, 1080, 4, {1728, 720, 3, false}},
                    // Tall enough for the panel under a larger picture than beside.
                    PanelWindowCase{1280, 1024, 4, {960, 976, 3, true}},
                    PanelWindowCase{1080, 1920, 3, {960, 1200, 3, true}},
                    PanelWindowCase{3000, 1300, 5, {2880, 1200, 5, false}},
                    PanelWindowCase{1920, 1080, 2, {1152, 480, 2, false}},  // a smaller choice
                    PanelWindowCase{500, 300, 3, {576, 240, 1, false}}));

TEST(WindowForPanel, TheWindowGetsThePictureItWasSizedFor) {
  for (int width = 400; width <= 4000; width += 37) {
    for (int height = 300; height <= 2400; height += 29) {
      const int player = scale_for_desktop(width, height);
      const PanelWindow window = window_for_panel(width, height, player);
      SCOPED_TRACE(testing::Message() << width << "x" << height << " at scale " << player);
      ASSERT_LE(window.scale, player);
      if (window.scale > 1) {
        ASSERT_LE(window.width, width);
        ASSERT_LE(window.height, height);
      }
      const WindowLayout layout = fit_window(window.width, window.height, true);
      ASSERT_EQ(layout.picture.width, window.scale * PICTURE_WIDTH);
      ASSERT_EQ(layout.under, window.under);
      ASSERT_EQ(layout.panel.height,
                window.under ? window.height - layout.picture.height : layout.picture.height);
    }
  }
}

struct LayoutCase {
  int output_width, output_height;
  WindowLayout expected;
};

void PrintTo(const LayoutCase& c, std::ostream* out) {
  *out << c.output_width << "x" << c.output_height;
}

class FitWindowWithPanel : public testing::TestWithParam<LayoutCase> {};

TEST_P(FitWindowWithPanel, PlacesThePanelBesideThePicture) {
  const LayoutCase& c = GetParam();
  EXPECT_EQ(fit_window(c.output_width, c.output_height, true), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, FitWindowWithPanel,
    testing::Values(
        // The window F1 widened at scale 2: the panel as large as the picture's own pixels.
        LayoutCase{1152, 480, {{0, 0, 640, 480}, {640, 0, 512, 480}, 2}},
        LayoutCase{2880, 1200, {{0, 0, 1600, 1200}, {1600, 0, 1280, 1200}, 5}},
        // Full screen: the picture keeps its scale 4, the panel goes into the margin at half.
        LayoutCase{1920, 1080, {{64, 60, 1280, 960}, {1344, 60, 512, 960}, 2}},
        // A window of the picture's size: both shrink to scale 1.
        LayoutCase{640, 480, {{32, 120, 320, 240}, {352, 120, 256, 240}, 1}},
        // No room even at scale 1: the picture alone, as without the panel.
        LayoutCase{500, 300, {{90, 30, 320, 240}, {}, 0}},
        // Room under it at scale 1, not beside.
        LayoutCase{500, 400, {{90, 0, 320, 240}, {122, 240, 256, 160}, 1, true}},
        LayoutCase{300, 300, {{0, 37, 300, 225}, {}, 0}},
        // Tall and narrow: under the picture, where it keeps a larger scale than beside.
        LayoutCase{960, 976, {{0, 0, 960, 720}, {224, 720, 512, 256}, 2, true}},
        LayoutCase{1080, 1920, {{60, 360, 960, 720}, {284, 1080, 512, 480}, 2, true}},
        // Under the picture needs a dozen lines; short of them, beside at a smaller scale.
        LayoutCase{960, 947, {{32, 233, 640, 480}, {672, 233, 256, 480}, 1}}));

TEST(FitWindowWithPanel, NeverCoversOrCutsThePicture) {
  for (int width = 1; width <= 3000; width += 13) {
    for (int height = 1; height <= 1400; height += 17) {
      SCOPED_TRACE(testing::Message() << width << "x" << height);
      const WindowLayout layout = fit_window(width, height, true);
      const PictureRect& p = layout.picture;
      if (layout.text_scale == 0) {
        ASSERT_EQ(layout.panel, PictureRect{});
        ASSERT_EQ(p, fit_picture(width, height));
        continue;
      }
      ASSERT_EQ(p.width % PICTURE_WIDTH, 0);
      if (layout.under) {  // under it, touching, not over it
        ASSERT_EQ(layout.panel.y, p.y + p.height);
        ASSERT_GE(layout.panel.x, p.x);
        ASSERT_LE(layout.panel.x + layout.panel.width, p.x + p.width);
        ASSERT_GE(layout.panel.height, layout.text_scale * PANEL_UNDER_LEAST_HEIGHT);
        ASSERT_LE(layout.panel.y + layout.panel.height, height);
      } else {  // beside it
        ASSERT_EQ(layout.panel.x, p.x + p.width);
        ASSERT_EQ(layout.panel.y, p.y);
        ASSERT_EQ(layout.panel.height, p.height);
        ASSERT_LE(layout.panel.x + layout.panel.width, width);
      }
      ASSERT_EQ(layout.panel.width, layout.text_scale * PANEL_WIDTH);
      ASSERT_GE(p.x, 0);
      ASSERT_GE(p.y, 0);
      ASSERT_LE(p.y + p.height, height);
      // The panel's text is never smaller than half the picture's pixels.
      ASSERT_GE(2 * layout.text_scale, p.width / PICTURE_WIDTH);
    }
  }
  // Hidden, the window is as it always was.
  EXPECT_EQ(fit_window(1920, 1080, false), (WindowLayout{fit_picture(1920, 1080), {}, 0}));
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
