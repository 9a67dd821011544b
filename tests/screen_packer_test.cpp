#include "tools/screen_packer.h"

#include <gtest/gtest.h>

#include <random>

#include "reader/screen/screen_image.h"

namespace tools {
namespace {

// What the art means on a screen cleared to blanks in 07h.
reader::TextScreen Paint(const Art& art) {
  reader::TextScreen screen;
  screen.fill({32, kClearedAttr});
  for (int row = 1; row <= kArtRows; ++row) {
    for (int col = 1; col <= kArtColumns; ++col) {
      const ArtCell& cell = art.at(row, col);
      if (cell.drawn) screen[(row - 1) * 80 + col - 1] = {cell.ch, cell.attr};
    }
  }
  return screen;
}

reader::TextScreen Expand(const std::vector<std::uint8_t>& image) {
  reader::TextScreen screen;
  screen.fill({32, kClearedAttr});
  reader::ExpandScreenImage(image, screen, static_cast<std::uint16_t>(image.size()));
  return screen;
}

void ExpectSameScreen(const reader::TextScreen& want, const reader::TextScreen& got, const std::string& what) {
  for (int i = 0; i < reader::kScreenCells; ++i) {
    ASSERT_TRUE(want[i].Char == got[i].Char && want[i].Attr == got[i].Attr)
        << what << ": row " << i / 80 + 1 << " col " << i % 80 + 1 << " want " << std::hex << int(want[i].Char) << "/"
        << int(want[i].Attr) << " got " << int(got[i].Char) << "/" << int(got[i].Attr);
  }
}

TEST(PackScreenImage, RoundTripsThroughTheExpander) {
  std::mt19937 random(1234);
  for (int trial = 0; trial < 50; ++trial) {
    Art art;
    art.rows = 25;
    // Runs of a few characters and attributes, with gaps, controls and
    // full-width rows, as drawn art has.
    const std::uint8_t chars[] = {' ', 0xDB, 0xC4, 'A', 1, 0, 0xDF};
    const std::uint8_t attrs[] = {0x07, 0x0E, 0x66, 0x9C, 0x1F, 0x00, 0x8F};
    for (auto& cell : art.cells) {
      if (random() % 3 == 0) continue;
      cell.drawn = true;
      cell.ch = chars[random() % (trial % 7 + 1)];
      cell.attr = attrs[random() % (trial % 7 + 1)];
    }
    ExpectSameScreen(Paint(art), Expand(PackScreenImage(art)), "trial " + std::to_string(trial));
  }
}

TEST(PackScreenImage, UsesRunsAndWritesNothingBelowTheArt) {
  Art art;
  for (int col = 1; col <= 80; ++col) art.at(2, col) = {true, 0xDB, 0x0C};
  const auto image = PackScreenImage(art);
  // row code, colour, one run of 80 blocks; no codes for rows 3-25
  EXPECT_EQ(image, (std::vector<std::uint8_t>{24, 0x0C, 26, 79, 0xDB}));
}

}  // namespace
}  // namespace tools
