/*
 * Unpacks the viewer's frame picture onto a cleared screen and compares it with a table of
 * regions, among them the title rule, the text window and the scroll track that the viewer later
 * draws over. It then looks at the packed bytes themselves: how they end and which codes they keep
 * clear of.
 */
#include "reader/articles/viewer_frame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reader/screen/screen_image.h"

namespace reader {
namespace {

// Rows and columns count from 1 and both ends are included. Character and attribute are matched
// apart, so two values in each list would allow all four pairs.
struct Region {
  int first_row, last_row, first_col, last_col;
  std::vector<std::uint8_t> chars;  // any of these
  std::vector<std::uint8_t> attrs;  // any of these
};

TEST(ViewerFrameImage, HoldsTheRegionsTheViewerDrawsOver) {
  ASSERT_EQ(ViewerFrameImage.size(), reader::kViewerFrameImageBytes);
  TextScreen screen;
  // Cells the picture leaves alone keep this space in 0x07, which is how the end of the test tells
  // drawn cells from bare ones in row 23.
  screen.fill({32, 0x07});
  ExpandScreenImage(ViewerFrameImage, screen, reader::kViewerFrameImageBytes);
  const std::vector<Region> regions = {
      {1, 1, 3, 76, {0xDC}, {0x07}},         {2, 2, 6, 73, {0xDF}, {0x3F}},   {3, 3, 7, 73, {0xC4}, {0x1F}},
      {20, 20, 7, 73, {0xC4}, {0x1F}},       {4, 19, 7, 73, {0xDB}, {0x01}},  {2, 17, 1, 1, {0xDE}, {0x07}},
      {3, 20, 6, 6, {' '}, {0x3F}},          {3, 17, 2, 5, {0xDB}, {0x0F}},   {3, 20, 74, 75, {0xB2}, {0x0F}},
      {3, 20, 76, 77, {0xDB}, {0x0F}},       {2, 21, 78, 78, {0xDD}, {0x07}}, {21, 21, 6, 73, {0xDC}, {0x3F}},
      {22, 22, 2, 77, {0xDF}, {0x7F, 0x07}},
  };
  for (const auto& r : regions) {
    for (int row = r.first_row; row <= r.last_row; ++row) {
      for (int col = r.first_col; col <= r.last_col; ++col) {
        const Cell& cell = *CellAt(screen, row, col);
        EXPECT_NE(std::find(r.chars.begin(), r.chars.end(), cell.Char), r.chars.end()) << row << "," << col;
        EXPECT_NE(std::find(r.attrs.begin(), r.attrs.end(), cell.Attr), r.attrs.end()) << row << "," << col;
      }
    }
  }
  // The curled corner reaches row 23; nothing is drawn below it.
  bool row_23_drawn = false;
  for (int col = 1; col <= 80; ++col) {
    const Cell& cell = *CellAt(screen, 23, col);
    row_23_drawn |= cell.Char != 32 || cell.Attr != 0x07;
    EXPECT_EQ(CellAt(screen, 24, col)->Char, 32);
    EXPECT_EQ(CellAt(screen, 25, col)->Attr, 0x07);
  }
  EXPECT_TRUE(row_23_drawn);
  // The padding is next-row codes, which change nothing after the last row.
  EXPECT_EQ(ViewerFrameImage.back(), reader::kPackNextRow);
  for (std::uint8_t code : ViewerFrameImage) {
    EXPECT_TRUE(code < reader::kPackToggleBlink || code >= reader::kPackFirstChar)
        << "blink and codes 28-31 are not used";
  }
}

}  // namespace
}  // namespace reader
