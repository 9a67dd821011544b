// The text screen as a picture: colours, glyph placement, blink, cursor,
// and the PNG pictures of text screens that snapshots and dump2png write.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "pc/text_picture.h"
#include "platform/snapshot/png_file.h"
#include "platform/snapshot/snapshot.h"
#include "platform/vga_font_file.h"

namespace platform {
namespace {

// Checks how 80x25 cells of code and attribute become a 640x400 picture, then how that picture
// gets into PNG files. The first tests draw with a tiny made-up font, so the colour of each
// sampled dot can be worked out by hand. The TextPng tests use the installed font and compare each
// file, dot by dot, with what DrawTextPicture gives for the same cells and look. They therefore
// rely on the earlier tests for the drawing itself being right.
constexpr std::uint8_t kTopHalf = 1;     // lines 0-7 lit
constexpr std::uint8_t kLeftColumn = 2;  // the leftmost dot of every line
constexpr std::uint8_t kBlank = 0;

pc::VgaFont TestFont() {
  pc::VgaFont font;
  for (int line = 0; line < 8; ++line) font.glyphs[kTopHalf][line] = 0xFF;
  // 0x80 sets only the top bit, which is the leftmost of the eight dots.
  for (int line = 0; line < pc::kGlyphHeight; ++line) font.glyphs[kLeftColumn][line] = 0x80;
  return font;
}

// A text screen as the PC stores it: two bytes per cell, row by row. All bytes start at zero, so
// untouched cells are code 0 in black on black.
struct Screen {
  std::array<std::uint8_t, pc::kTextBytes> bytes{};
  void Put(int row, int col, std::uint8_t code, std::uint8_t attr) {
    // The code sits at the even offset and its attribute right after it. Row 24, column 79 gives
    // (24 * 80 + 79) * 2 = 3998, the last cell; row and column must stay within the screen.
    bytes[(row * pc::kTextColumns + col) * 2] = code;
    bytes[(row * pc::kTextColumns + col) * 2 + 1] = attr;
  }
  pc::TextMemory cells() const { return pc::TextMemory(bytes); }
};

// Pixels are stored row by row from the top left, each colour as 0xRRGGBB.
std::uint32_t Dot(const pc::PixelFrame& frame, int x, int y) { return frame.pixels[y * frame.width + x]; }

// The low four attribute bits choose the foreground and bits 4 to 6 the background: 0x1E is colour
// 14 on colour 1.
TEST(TextPicture, AttributesGiveTheExactPcColours) {
  struct Case {
    std::uint8_t attr;
    std::uint32_t foreground;
    std::uint32_t background;
  };
  const Case cases[] = {
      {0x1E, 0xFFFF55, 0x0000AA},  // yellow on blue
      {0x06, 0xAA5500, 0x000000},  // brown, not dark yellow
      {0x4F, 0xFFFFFF, 0xAA0000}, {0x79, 0x5555FF, 0xAAAAAA}, {0x38, 0x555555, 0x00AAAA},
      {0x2D, 0xFF55FF, 0x00AA00}, {0x5A, 0x55FF55, 0xAA00AA}, {0x6B, 0x55FFFF, 0xAA5500},
      {0x0C, 0xFF5555, 0x000000}, {0xF0, 0x000000, 0xAAAAAA},  // bit 7 blinks; it never brightens the background
  };
  const pc::VgaFont font = TestFont();
  for (const Case& c : cases) {
    Screen screen;
    screen.Put(10, 40, kTopHalf, c.attr);
    const pc::PixelFrame frame = pc::DrawTextPicture(screen.cells(), font);
    ASSERT_EQ(frame.width, 640);
    ASSERT_EQ(frame.height, 400);
    EXPECT_EQ(Dot(frame, 40 * 8 + 3, 10 * 16 + 2), c.foreground) << std::hex << "attr " << int(c.attr);
    EXPECT_EQ(Dot(frame, 40 * 8 + 3, 10 * 16 + 12), c.background) << std::hex << "attr " << int(c.attr);
  }
}

// Cells are 8 dots by 16 lines, so row 3, column 5 starts at x 40, y 48, and the last cell at x
// 632, y 384. The dots on both sides of the lit column would show a mirrored or shifted glyph.
TEST(TextPicture, GlyphsLandInTheirCellLeftmostDotFirst) {
  Screen screen;
  screen.Put(3, 5, kLeftColumn, 0x0F);
  screen.Put(24, 79, kLeftColumn, 0x0F);
  const pc::PixelFrame frame = pc::DrawTextPicture(screen.cells(), TestFont());
  for (int line = 0; line < 16; ++line) {
    EXPECT_EQ(Dot(frame, 40, 48 + line), 0xFFFFFFu) << "line " << line;
    EXPECT_EQ(Dot(frame, 41, 48 + line), 0u) << "line " << line;
    EXPECT_EQ(Dot(frame, 39, 48 + line), 0u) << "line " << line;
    EXPECT_EQ(Dot(frame, 632, 384 + line), 0xFFFFFFu) << "line " << line;
  }
}

TEST(TextPicture, BlinkingCharactersGoDarkInTheOffPhaseOnly) {
  Screen screen;
  // 0x9E is 0x1E with the blink bit 0x80 added; the background must stay blue in both phases.
  screen.Put(0, 0, kTopHalf, 0x9E);  // blinking yellow on blue
  screen.Put(0, 1, kTopHalf, 0x1E);  // the same, steady
  pc::TextLook dark;
  dark.blink_lit = false;
  const pc::PixelFrame lit = pc::DrawTextPicture(screen.cells(), TestFont());
  const pc::PixelFrame unlit = pc::DrawTextPicture(screen.cells(), TestFont(), dark);
  EXPECT_EQ(Dot(lit, 0, 0), 0xFFFF55u);
  EXPECT_EQ(Dot(unlit, 0, 0), 0x0000AAu);
  EXPECT_EQ(Dot(unlit, 8, 0), 0xFFFF55u);
}

// The times fit half periods of 267 ms for text and 133 ms for the cursor, both starting lit. At
// 533 ms the cursor is in its phase 4, even and lit, while text is still in phase 1, odd and dark.
TEST(TextPicture, BlinkPhasesFollowThePcRates) {
  struct Case {
    std::uint64_t ms;
    bool text_lit;
    bool cursor_lit;
  };
  const Case cases[] = {{0, true, true},    {132, true, true},  {133, true, false},
                        {266, true, true},  {267, false, true}, {400, false, false},
                        {533, false, true}, {534, true, true},  {1068, true, true}};
  for (const Case& c : cases) {
    EXPECT_EQ(pc::BlinkLitAt(c.ms), c.text_lit) << c.ms << " ms";
    EXPECT_EQ(pc::CursorLitAt(c.ms), c.cursor_lit) << c.ms << " ms";
  }
}

TEST(TextPicture, CursorShapesCoverTheirScanLines) {
  struct Case {
    // The high byte holds the start line and the low byte the end line, as the BIOS takes them:
    // 0x0607 runs from 6 to 7.
    std::uint16_t shape;
    int top;  // -1: no cursor
    int bottom;
  };
  const Case cases[] = {
      {0x0607, 13, 14},  // the BIOS underline, stretched to the 16-line cell
      {0x2020, -1, -1},  // hidden
      {0x2607, -1, -1},  // bit 5 hides whatever the lines say
      {0x0007, 0, 14},   // full block
      {0x0003, 0, 3},    // top lines stay where they are
      {0x0E0F, 14, 15},  // already in 16-line terms
      {0x0706, -1, -1},  // start below the end
      {0x001F, 0, 15},   // end past the cell is cut at its bottom line
  };
  for (const Case& c : cases) {
    const pc::CursorLines lines = pc::MapCursorShape(c.shape);
    EXPECT_EQ(lines.shown, c.top >= 0) << std::hex << c.shape;
    // The lines of a hidden cursor are left unchecked; only its shown flag counts.
    if (c.top < 0) continue;
    EXPECT_EQ(lines.top, c.top) << std::hex << c.shape;
    EXPECT_EQ(lines.bottom, c.bottom) << std::hex << c.shape;
  }
}

TEST(TextPicture, CursorIsDrawnInTheCellsForegroundOnlyWhenLit) {
  Screen screen;
  // The blank glyph lights no dots of its own, so yellow in this cell can come only from the
  // cursor.
  screen.Put(2, 7, kBlank, 0x1E);
  pc::TextLook look;
  look.cursor_shape = pc::kCursorUnderline;
  look.cursor_row = 2;
  look.cursor_column = 7;
  const pc::PixelFrame shown = pc::DrawTextPicture(screen.cells(), TestFont(), look);
  for (int line = 0; line < 16; ++line) {
    const std::uint32_t expected = (line == 13 || line == 14) ? 0xFFFF55 : 0x0000AA;
    EXPECT_EQ(Dot(shown, 7 * 8 + 4, 2 * 16 + line), expected) << "line " << line;
  }
  EXPECT_EQ(Dot(shown, 8 * 8 + 4, 2 * 16 + 13), 0u) << "the cell beside the cursor";
  look.cursor_lit = false;
  const pc::PixelFrame dark = pc::DrawTextPicture(screen.cells(), TestFont(), look);
  EXPECT_EQ(Dot(dark, 7 * 8 + 4, 2 * 16 + 13), 0x0000AAu);
}

TEST(TextPicture, DrawingSomeRowsLeavesTheOthersAlone) {
  Screen screen;
  for (int col = 0; col < pc::kTextColumns; ++col) screen.Put(5, col, kTopHalf, 0x4F);
  // The filling is a colour that the drawing does not produce here, so any dot overwritten outside
  // row 5 shows.
  std::vector<std::uint32_t> pixels(640 * 400, 0x123456);
  pc::DrawTextRows(screen.cells(), TestFont(), {}, 5, 5, pixels);
  EXPECT_EQ(pixels[5 * 16 * 640], 0xFFFFFFu);
  EXPECT_EQ(pixels[(6 * 16 - 1) * 640 + 639], 0xAA0000u);
  // The last line of row 4, and below it the first line of row 6, are the nearest places a wrong
  // row bound would reach.
  EXPECT_EQ(pixels[(5 * 16 - 1) * 640], 0x123456u);
  EXPECT_EQ(pixels[6 * 16 * 640], 0x123456u);
}

class TextPng : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("text_png_test_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
            std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    // Every code in every attribute somewhere on the screen.
    for (int cell = 0; cell < pc::kTextCells; ++cell) {
      screen_.bytes[cell * 2] = static_cast<std::uint8_t>(cell);
      // Adding cell / 256 changes the attribute each time the codes start over: cell 0 has code 0
      // in attribute 0, and cell 256 has code 0 in attribute 1.
      screen_.bytes[cell * 2 + 1] = static_cast<std::uint8_t>(cell * 7 + cell / 256);
    }
    std::string error;
    auto font = platform::LoadVgaFont(&error);
    // A fatal failure in SetUp keeps the test body from running, so no test goes on without a
    // font.
    ASSERT_TRUE(font) << error;
    font_ = *font;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // Reads the file back and compares it with a fresh drawing of screen_. The sizes are settled
  // first because the dots are compared by index, and the first wrong dot ends the comparison. Its
  // assertions leave only this helper, not the calling test.
  void ExpectPictureOf(const std::string& path, const pc::TextLook& look) {
    std::string error;
    const auto read = ReadPng(path, &error);
    ASSERT_TRUE(read) << error;
    const pc::PixelFrame expected = pc::DrawTextPicture(screen_.cells(), font_, look);
    ASSERT_EQ(read->width, expected.width);
    ASSERT_EQ(read->height, expected.height);
    for (std::size_t i = 0; i < expected.pixels.size(); ++i) {
      ASSERT_EQ(read->pixels[i], expected.pixels[i]) << "dot " << i % 640 << "," << i / 640;
    }
  }

  std::filesystem::path dir_;
  Screen screen_;
  pc::VgaFont font_;
};

TEST_F(TextPng, SnapshotOfATextScreenIsItsPictureThroughTheFont) {
  const std::string png = (dir_ / "screen.png").string();
  std::string error;
  ASSERT_TRUE(WritePngSnapshot(png, screen_.cells(), std::nullopt, &error)) << error;
  ExpectPictureOf(png, {});
  // A .txt name keeps the text dump.
  const std::string txt = (dir_ / "screen.txt").string();
  ASSERT_TRUE(WriteTextSnapshot(txt, screen_.cells(), &error)) << error;
  std::ifstream in(txt);
  std::string dump((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(dump, FormatTextSnapshot(screen_.cells()));
}

TEST_F(TextPng, Dump2PngDrawsADumpInEitherBlinkPhase) {
  const std::string txt = (dir_ / "screen.txt").string();
  // The temporary stream closes here, so the dump is complete before the other program opens it.
  std::ofstream(txt) << FormatTextSnapshot(screen_.cells());
  struct Case {
    // The flag brings its own leading space because it is appended straight to the command line.
    const char* flag;
    bool blink_lit;
  };
  // The screen holds blinking cells, for example cell 20 with attribute 140 (0x8C), so the two
  // phases give different pictures.
  for (const Case& c : {Case{"", true}, Case{" --blink-off", false}}) {
    const std::string png = (dir_ / "screen.png").string();
    const std::string command = std::string(DUMP2PNG_PATH) + " " + txt + " " + png + c.flag;
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    pc::TextLook look;
    look.blink_lit = c.blink_lit;
    ExpectPictureOf(png, look);
  }
  std::ofstream(txt) << "not a dump\n";
  // The complaint is expected, so it is kept out of the test's output.
  const std::string refused = std::string(DUMP2PNG_PATH) + " " + txt + " " + (dir_ / "x.png").string() + " 2>/dev/null";
  EXPECT_NE(std::system(refused.c_str()), 0);
  // A refused dump must not leave a picture file behind.
  EXPECT_FALSE(std::filesystem::exists(dir_ / "x.png"));
}

}  // namespace
}  // namespace platform
