// Where pictures land in the window: whole multiples of the 4:3 shape.
#include <gtest/gtest.h>

#include "platform/window/window_scale.h"

namespace platform {
namespace {

TEST(WindowScale, PicturesFillWholeMultiplesOfTheirMonitorShape) {
  struct Case {
    const char* what;
    int frame_width;
    int output_w;
    int output_h;
    ViewRect view;
  };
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
    const ViewRect view = FitPicture(c.frame_width, 4, 3, c.output_w, c.output_h);
    EXPECT_EQ(view.x, c.view.x) << c.what;
    EXPECT_EQ(view.y, c.view.y) << c.what;
    EXPECT_EQ(view.w, c.view.w) << c.what;
    EXPECT_EQ(view.h, c.view.h) << c.what;
  }
}

TEST(WindowScale, NothingToShowGivesAnEmptyView) {
  for (const ViewRect view :
       {FitPicture(0, 4, 3, 640, 480), FitPicture(640, 4, 3, 0, 0), FitPicture(640, 0, 3, 640, 480)}) {
    EXPECT_EQ(view.w, 0);
    EXPECT_EQ(view.h, 0);
  }
}

TEST(WindowScale, NewWindowTakesTheLargestMultipleThatFitsTheDesktop) {
  struct Case {
    int usable_w;
    int usable_h;
    int multiple;
  };
  const Case cases[] = {{1024, 768, 1},  {1920, 1050, 2}, {1920, 1200, 2},
                        {2560, 1440, 2}, {3840, 2160, 4}, {600, 400, 1}};
  for (const Case& c : cases) {
    EXPECT_EQ(StartingMultiple(c.usable_w, c.usable_h), c.multiple) << c.usable_w << "x" << c.usable_h;
  }
}

}  // namespace
}  // namespace platform
