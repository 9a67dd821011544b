// The colours a picture takes in a terminal with fewer than 24-bit colours.
#include <gtest/gtest.h>

#include <string>

#include "platform/terminal/pixel_colours.h"
#include "platform/terminal/terminal_pixels.h"

namespace {

using platform::PixelColours;

// Checks how a 24-bit colour is reduced for terminals that show fewer, stage by stage. COLORTERM
// and TERM choose the kind of colour, a colour is matched to the nearest palette index, and the
// result is written as SGR parameters. The last test joins these steps by painting a small picture
// and searching its bytes.
TEST(PixelColours, ChosenFromColortermThenTerm) {
  struct Case {
    const char* colorterm;
    const char* term;
    PixelColours colours;
  };
  // COLORTERM wins when it is truecolor or 24bit, even over linux; another value such as yes
  // leaves the choice to TERM. With both unset the palette of 256 is expected.
  const Case cases[] = {
      {"truecolor", "linux", PixelColours::kTrueColor},
      {"24bit", nullptr, PixelColours::kTrueColor},
      {nullptr, "xterm-256color", PixelColours::kPalette256},
      {nullptr, "tmux-256color", PixelColours::kPalette256},
      {"yes", "foot", PixelColours::kPalette256},
      {nullptr, nullptr, PixelColours::kPalette256},
      {nullptr, "linux", PixelColours::kAnsi16},
      {nullptr, "xterm", PixelColours::kAnsi16},
      {nullptr, "screen", PixelColours::kAnsi16},
      {nullptr, "xterm-16color", PixelColours::kAnsi16},
      {nullptr, "rxvt-8color", PixelColours::kAnsi16},
  };
  for (const Case& c : cases) {
    // Null means unset and is replaced in the message, since streaming a null char pointer is
    // undefined.
    EXPECT_EQ(platform::PixelColoursFor(c.colorterm, c.term), c.colours)
        << "COLORTERM=" << (c.colorterm ? c.colorterm : "(unset)") << " TERM=" << (c.term ? c.term : "(unset)");
  }
}

TEST(PixelColours, NearestOfTheCubeAndTheGreyRamp) {
  struct Case {
    std::uint32_t rgb;
    int index;
  };
  // A cube index is 16 + 36r + 6g + b over the levels 0, 95, 135, 175, 215, 255: 0x5F8700 is
  // 1,2,0, so 16 + 36 + 12 = 64. Grey step n is 8 + 10n at index 232 + n.
  const Case cases[] = {
      {0x000000, 16},                                                      // the cube's black
      {0xFFFFFF, 231},                                                     // and white
      {0xFF0000, 196}, {0x5F8700, 64},  {0xD7AF87, 180}, {0x808080, 244},  // 128 is grey step 12 exactly
      {0x080808, 232}, {0xEEEEEE, 255}, {0x0A0A0A, 232},  // nearer the ramp's first step than cube black
      {0x1C1C1C, 234}, {0xFA6400, 202},                   // 250,100,0: cube 5,1,0
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::NearestPalette256(c.rgb), c.index) << std::hex << c.rgb;
  }
}

TEST(PixelColours, ParametersForEachKind) {
  struct Case {
    PixelColours colours;
    bool background;
    std::uint32_t rgb;
    std::string parameters;
  };
  const Case cases[] = {
      {PixelColours::kTrueColor, false, 0x0A141E, "38;2;10;20;30"},
      {PixelColours::kTrueColor, true, 0x0A141E, "48;2;10;20;30"},
      {PixelColours::kPalette256, false, 0xFF0000, "38;5;196"},
      {PixelColours::kPalette256, true, 0x808080, "48;5;244"},
      // The PC's colours, as the 16 ANSI ones; bright backgrounds too.
      {PixelColours::kAnsi16, false, 0xAA0000, "31"},
      {PixelColours::kAnsi16, true, 0x0000AA, "44"},
      {PixelColours::kAnsi16, false, 0xFFFF55, "93"},
      {PixelColours::kAnsi16, true, 0xF0F0F0, "107"},
      {PixelColours::kAnsi16, true, 0x101010, "40"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::PixelColourParameters(c.colours, c.background, c.rgb), c.parameters)
        << std::hex << c.rgb << (c.background ? " background" : " foreground");
  }
}

TEST(PixelColours, APictureIn256ColoursUsesNoTrueColour) {
  // Both pixel rows are alike and share one row of cells, so a cell's foreground and background
  // must name the same index.
  pc::PixelFrame frame{4, 2, {0xFF0000, 0x00FF00, 0x0000FF, 0x808080, 0xFF0000, 0x00FF00, 0x0000FF, 0x808080}};
  const std::string bytes = platform::PaintPixels(frame, {4, 1}, PixelColours::kPalette256);
  EXPECT_EQ(bytes.find("38;2"), std::string::npos) << bytes;
  EXPECT_EQ(bytes.find("48;2"), std::string::npos) << bytes;
  EXPECT_NE(bytes.find("\x1b[38;5;196;48;5;196m"), std::string::npos) << bytes;
  EXPECT_NE(bytes.find("\x1b[38;5;244;48;5;244m"), std::string::npos) << bytes;
}

}  // namespace
