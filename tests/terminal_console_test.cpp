// The terminal display's pure parts: how waits are paced, and how a
// picture is laid out on a terminal of a given size.
#include <gtest/gtest.h>

#include "platform/terminal_console.h"
#include "platform/terminal_pixels.h"

namespace platform {
namespace {

constexpr std::uint64_t kMs = 1'000'000;

TEST(TerminalWaits, DeadlineContinuesFromTheLastWhenWaitsFollowClosely) {
  struct Case {
    const char* name;
    std::uint64_t previous, now, wait, deadline;
  };
  const Case cases[] = {
      {"first wait", 0, 1000 * kMs, 3 * kMs, 1003 * kMs},
      {"right after the last", 1000 * kMs, 1000 * kMs + 200'000, 3 * kMs, 1003 * kMs},
      {"a little later", 1000 * kMs, 1010 * kMs, 3 * kMs, 1003 * kMs},
      {"long after the last", 1000 * kMs, 1500 * kMs, 3 * kMs, 1503 * kMs},
      {"zero wait closely after", 1000 * kMs, 1001 * kMs, 0, 1000 * kMs},
  };
  for (const Case& c : cases) EXPECT_EQ(NextWaitDeadline(c.previous, c.now, c.wait), c.deadline) << c.name;
}

TEST(TerminalWaits, ARunOfShortWaitsKeepsRealTime) {
  // 1,000 waits of 3 ms with 0.1 ms of drawing before each: relative
  // sleeps would take 3.1 s; absolute deadlines take 3 s.
  std::uint64_t now = 5000 * kMs;
  const std::uint64_t start = now;
  std::uint64_t deadline = 0;
  for (int i = 0; i < 1000; ++i) {
    now += kMs / 10;
    deadline = NextWaitDeadline(deadline, now, 3 * kMs);
    now = std::max(now, deadline);
  }
  EXPECT_EQ(now - start, 3000 * kMs + kMs / 10);
}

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
  PixelFrame frame;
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
  PixelFrame frame;
  frame.width = 2;
  frame.height = 2;
  frame.pixels = {0xFF0000, 0x0000FF, 0x00FF00, 0xFFFFFF};
  const std::string out = PaintPixels(frame, PixelLayout{2, 1});
  EXPECT_NE(out.find("\x1b[38;2;255;0;0;48;2;0;255;0m\u2580"), std::string::npos) << out;
  EXPECT_NE(out.find("\x1b[38;2;0;0;255;48;2;255;255;255m\u2580"), std::string::npos) << out;
  // An empty frame paints nothing but the clear.
  EXPECT_EQ(PaintPixels(PixelFrame{}, PixelLayout{2, 1}), "\x1b[0m\x1b[H\x1b[2J");
}

}  // namespace
}  // namespace platform
