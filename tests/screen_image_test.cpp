/*
 * Runs small byte-coded images through ExpandScreenImage and looks at the resulting 80-column
 * screen. Every screen starts as blanks in attribute 07h, so CountChanged can tell how many cells
 * an image altered. The table checks what the codes mean; the later tests check that neither a
 * wrong length nor a long run leads outside the image or the screen.
 */
#include "reader/screen/screen_image.h"

#include <gtest/gtest.h>

#include <vector>

namespace reader {
namespace {

struct Written {
  int cell;  // linear cell number
  std::uint8_t ch, attr;
};

struct ExpandCase {
  const char* name;
  std::vector<std::uint8_t> image;
  std::vector<Written> expected;  // first and last cells of each effect are enough
  int cells_written;              // cells that differ from the cleared screen
};

TextScreen Cleared() {
  TextScreen screen;
  screen.fill({32, 0x07});
  return screen;
}

// A blank written in 07h looks untouched and is not counted, which is why the table expects 0 for
// the case of one space.
int CountChanged(const TextScreen& screen) {
  int changed = 0;
  for (const Cell& cell : screen) changed += (cell.Char != 32 || cell.Attr != 0x07);
  return changed;
}

TEST(ExpandScreenImage, FollowsTheByteCode) {
  std::vector<std::uint8_t> hundred(100, 'x');
  std::vector<std::uint8_t> overwrite = hundred;
  overwrite.push_back(24);
  overwrite.insert(overwrite.end(), {7, 'a', 'b'});
  // A count byte holds one less than the length of the run, so 255 gives 256 cells. In {12, 27,
  // 17, 'Z'} the attribute goes from 0Ch to 8Ch when 27 flips blink, then to 9Ch when 17 sets
  // background 1. Code 24 counts from the start of the current line, not from the cursor: after
  // 100 characters it leads to cell 80, not 160.
  const std::vector<ExpandCase> cases = {
      {"empty image", {}, {}, 0},
      {"a character starts black on black", {'A'}, {{0, 'A', 0x00}}, 1},
      {"one space", {7, 25, 0}, {{0, 32, 0x07}}, 0},
      {"256 spaces", {16 + 1, 25, 255}, {{0, 32, 0x10}, {255, 32, 0x10}}, 256},
      {"five A", {14, 26, 4, 'A'}, {{0, 'A', 0x0E}, {4, 'A', 0x0E}}, 5},
      {"three code 0", {7, 26, 2, 0}, {{0, 0, 0x07}, {2, 0, 0x07}}, 3},
      {"foreground, blink, background", {12, 27, 17, 'Z'}, {{0, 'Z', 0x9C}}, 1},
      {"codes 28-31 do nothing", {28, 29, 30, 31, 'Z'}, {{0, 'Z', 0x00}}, 1},
      {"two blinks cancel", {15, 27, 27, 'Z'}, {{0, 'Z', 0x0F}}, 1},
      {"foreground keeps background and blink", {17, 27, 4, 'Z'}, {{0, 'Z', 0x94}}, 1},
      {"next row moves from the line start",
       {'a', 'b', 24, 'c', 24, 24, 'd'},
       {{0, 'a', 0}, {1, 'b', 0}, {80, 'c', 0}, {240, 'd', 0}},
       4},
      {"a row runs on into the next", hundred, {{0, 'x', 0}, {99, 'x', 0}}, 100},
      {"the next row overwrites the spill", overwrite, {{80, 'a', 0x07}, {81, 'b', 0x07}, {82, 'x', 0}}, 100},
      {"a run missing its character byte", {7, 26, 5}, {}, 0},
      {"a run missing its count", {7, 25}, {}, 0},
  };
  for (const auto& c : cases) {
    TextScreen screen = Cleared();
    ExpandScreenImage(c.image, screen, static_cast<std::uint16_t>(c.image.size()));
    for (const auto& w : c.expected) {
      EXPECT_EQ(screen[w.cell].Char, w.ch) << c.name << " cell " << w.cell;
      EXPECT_EQ(screen[w.cell].Attr, w.attr) << c.name << " cell " << w.cell;
    }
    EXPECT_EQ(CountChanged(screen), c.cells_written) << c.name;
  }
}

TEST(ExpandScreenImage, NeverReadsPastLength) {
  const std::vector<std::uint8_t> image = {'A', 'B', 'C', 'D'};
  TextScreen screen = Cleared();
  ExpandScreenImage(image, screen, 2);
  EXPECT_EQ(CountChanged(screen), 2);
  // A length beyond the bytes given reads only the bytes given.
  TextScreen more = Cleared();
  ExpandScreenImage(image, more, 1000);
  EXPECT_EQ(CountChanged(more), 4);
}

TEST(ExpandScreenImage, NeverWritesPastTheLastCell) {
  std::vector<std::uint8_t> image;
  // Thirty row codes lead to cell 2400, past the 2000 cells of the screen.
  for (int row = 0; row < 30; ++row) image.push_back(24);
  image.insert(image.end(), {14, 26, 255, 'X'});  // lands wholly below the screen
  TextScreen screen = Cleared();
  ExpandScreenImage(image, screen, static_cast<std::uint16_t>(image.size()));
  EXPECT_EQ(CountChanged(screen), 0);

  // Row 25 starts at cell 1920, so 80 of the 256 characters fit, up to cell 1999, and the other
  // 176 are dropped.
  std::vector<std::uint8_t> straddle(24, 24);  // row 25
  straddle.insert(straddle.end(), {14, 26, 255, 'X'});
  TextScreen bottom = Cleared();
  ExpandScreenImage(straddle, bottom, static_cast<std::uint16_t>(straddle.size()));
  EXPECT_EQ(CountChanged(bottom), 80);
  EXPECT_EQ(bottom[1999].Char, 'X');
}

}  // namespace
}  // namespace reader
