// The terminal display's pure parts: how a picture is laid out on a
// terminal of a given size.
#include <gtest/gtest.h>

#include "platform/terminal/terminal_console.h"
#include "platform/terminal/terminal_pixels.h"

namespace platform {
namespace {

TEST(TerminalPixels, PictureKeepsItsShapeOnAnyTerminal) {
  struct Case {
    int terminal_columns, terminal_rows, columns, rows;
  };
  // A 320x200 frame on a 4:3 monitor; cells show two square-ish dots.
  const Case cases[] = {
      {80, 25, 67, 25},    // height-bound: 50 dots tall, 67 wide
      {80, 50, 80, 30},    // width-bound: 80 wide, 60 dots tall
      {200, 50, 133, 50},  // wide terminal
      {4, 2, 4, 2},        // tiny: 4 wide, 3 dots tall
  };
  pc::PixelFrame frame;
  frame.width = 320;
  frame.height = 200;
  for (const Case& c : cases) {
    const PixelLayout layout = LayOutPixels(frame, c.terminal_columns, c.terminal_rows);
    EXPECT_EQ(layout.columns, c.columns) << c.terminal_columns << "x" << c.terminal_rows;
    EXPECT_EQ(layout.rows, c.rows) << c.terminal_columns << "x" << c.terminal_rows;
  }
}

TEST(TerminalPixels, EachCellShowsTheUpperAndLowerDotsColours) {
  // 2x2 pixels on 2 columns x 1 row: upper-left red, lower-left green,
  // upper-right blue, lower-right white.
  pc::PixelFrame frame;
  frame.width = 2;
  frame.height = 2;
  frame.pixels = {0xFF0000, 0x0000FF, 0x00FF00, 0xFFFFFF};
  const std::string out = PaintPixels(frame, PixelLayout{2, 1});
  EXPECT_NE(out.find("\x1b[38;2;255;0;0;48;2;0;255;0m\u2580"), std::string::npos) << out;
  EXPECT_NE(out.find("\x1b[38;2;0;0;255;48;2;255;255;255m\u2580"), std::string::npos) << out;
  // An empty frame paints nothing but the clear.
  EXPECT_EQ(PaintPixels(pc::PixelFrame{}, PixelLayout{2, 1}), "\x1b[0m\x1b[H\x1b[2J");
}

}  // namespace
}  // namespace platform
