// Where pictures land in the window: whole multiples of the 4:3 shape.
#include <gtest/gtest.h>

#include "platform/gui/picture_scale.h"

namespace platform {
namespace {

// Every side of a placed view, the case named on a failure.
void ExpectView(const ViewRect& view, const ViewRect& want, const char* what) {
  // EXPECT, unlike ASSERT, carries on after a mismatch, so one failing case lists each side that
  // is wrong.
  EXPECT_EQ(view.x, want.x) << what;
  EXPECT_EQ(view.y, want.y) << what;
  EXPECT_EQ(view.w, want.w) << what;
  EXPECT_EQ(view.h, want.h) << what;
}

// The unit is as wide as the frame and its height follows from 4:3, so a 720-wide frame counts as
// 720x540 whatever its line count. The largest whole multiple that fits both ways is centred;
// where not even one fits, the largest 4:3 rectangle is expected instead.
TEST(WindowScale, PicturesFillWholeMultiplesOfTheirMonitorShape) {
  struct Case {
    const char* what;
    int frame_width;
    int output_w;
    int output_h;
    ViewRect view;
  };
  // 1920x1080 holds 640x480 three times across but twice down, and the smaller count wins:
  // 1280x960, with margins (1920-1280)/2 = 320 and (1080-960)/2 = 60. Odd margins round down, so
  // (1279-640)/2 gives 319.
  const Case cases[] = {
      {"text in its own window", 640, 640, 480, {0, 0, 640, 480}},
      {"text at twice", 640, 1280, 960, {0, 0, 1280, 960}},
      {"text on a 1080p screen", 640, 1920, 1080, {320, 60, 1280, 960}},
      {"text in a window a little too small for twice", 640, 1279, 1000, {319, 260, 640, 480}},
      {"text in a tall window", 640, 700, 1200, {30, 360, 640, 480}},
      {"mode 13h on a 1080p screen", 320, 1920, 1080, {320, 60, 1280, 960}},
      {"640x200 in a 640x480 window", 640, 640, 480, {0, 0, 640, 480}},
      {"Hercules 720x348 on a 1080p screen", 720, 1920, 1080, {240, 0, 1440, 1080}},
      {"text in a window smaller than one multiple", 640, 400, 400, {0, 50, 400, 300}},
      {"a wide, low window smaller than one multiple", 640, 800, 300, {200, 0, 400, 300}},
  };
  for (const Case& c : cases) {
    ExpectView(FitPicture(c.frame_width, 4, 3, c.output_w, c.output_h), c.view, c.what);
  }
}

TEST(WindowScale, FillingTheGlassKeepsAWholeMultipleOnlyWhereItFillsMostOfIt) {
  struct Case {
    const char* what;
    int frame_width;
    int output_w;
    int output_h;
    ViewRect view;
  };
  // The last two cases bracket the 90% limit: 1280 of 1422 is 90.01% and keeps the multiple, 1280
  // of 1430 is 89.5% and gives way to 1430 x 1072, from 1072.5 rounded down.
  const Case cases[] = {
      {"text at exactly twice", 640, 1280, 960, {0, 0, 1280, 960}},
      {"text a little over twice: the multiple is 96% of the width", 640, 1320, 1000, {20, 20, 1280, 960}},
      {"text in a page at 1280x800: one multiple is half, so 4:3 fills the height",
       640,
       1280,
       800,
       {107, 0, 1066, 800}},
      {"the picture at 320x200 in the same room: three times is 90%", 320, 1280, 800, {160, 40, 960, 720}},
      {"a phone's portrait width", 320, 390, 600, {0, 154, 390, 292}},
      {"just under 90%: the larger 4:3", 640, 1430, 1073, {0, 0, 1430, 1072}},
      {"at 90%: the multiple", 640, 1422, 1067, {71, 53, 1280, 960}},
  };
  for (const Case& c : cases) {
    ExpectView(FillPicture(c.frame_width, 4, 3, c.output_w, c.output_h), c.view, c.what);
  }
}

TEST(WindowScale, NothingToShowGivesAnEmptyView) {
  // A zero frame width, a zero window and a zero side of the shape must each give no size. The
  // position of such a view is left unchecked.
  for (const ViewRect view : {FitPicture(0, 4, 3, 640, 480), FitPicture(640, 4, 3, 0, 0),
                              FitPicture(640, 0, 3, 640, 480), FillPicture(640, 4, 3, 0, 0)}) {
    EXPECT_EQ(view.w, 0);
    EXPECT_EQ(view.h, 0);
  }
}

TEST(WindowScale, NewWindowWithItsFrameFitsTheDesktopsUsableArea) {
  struct Case {
    int usable_w;
    int usable_h;
    // Both decoration sizes are totals for the frame, taken off the usable area before multiples
    // are counted: 1282 less 2 leaves 1280, just enough for two.
    int decoration_w;
    int decoration_h;
    int w;
    int h;
  };
  const Case cases[] = {
      {1024, 768, 16, 64, 640, 480},
      {1920, 1050, 16, 64, 1280, 960},
      // 1280x1024 less a 40-dot panel: two multiples and a 30-dot title
      // bar would be 990 tall, so one multiple, and not the whole width.
      {1280, 984, 0, 30, 640, 480},
      {1282, 1024, 2, 30, 1280, 960},
      {1280, 1024, 2, 30, 640, 480},  // two dots too narrow for two multiples
      {2560, 1440, 16, 64, 1280, 960},
      {3840, 2160, 16, 64, 2560, 1920},
      {600, 400, 16, 64, 448, 336},  // smaller than one multiple: the largest 4:3 that fits
      {300, 200, 16, 64, 320, 240},  // never below the window's least size
  };
  for (const Case& c : cases) {
    // The last two arguments are the least size. It wins even over the desktop: 300x200 still
    // gives 320x240.
    const WindowSize size = StartingWindowSize(c.usable_w, c.usable_h, c.decoration_w, c.decoration_h, 320, 240);
    EXPECT_EQ(size.w, c.w) << c.usable_w << "x" << c.usable_h << " with " << c.decoration_w << "x" << c.decoration_h;
    EXPECT_EQ(size.h, c.h) << c.usable_w << "x" << c.usable_h << " with " << c.decoration_w << "x" << c.decoration_h;
  }
}

}  // namespace
}  // namespace platform
