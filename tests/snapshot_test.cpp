/*
 * Formats a text screen as hexadecimal text, parses it back and compares the bytes, then checks
 * that a cut-off text is refused.
 */
#include "platform/snapshot/snapshot.h"

#include <gtest/gtest.h>

#include <array>

namespace platform {
namespace {

TEST(TextSnapshot, FourHexDigitsPerCellAndRoundTrips) {
  std::array<std::uint8_t, pc::kTextBytes> cells{};
  for (int i = 0; i < pc::kTextCells; ++i) {
    cells[i * 2] = 32;
    cells[i * 2 + 1] = 0x07;
  }
  cells[0] = 0xDB;
  cells[1] = 0x8F;
  // Only the character of the last cell changes; its attribute stays 07, hence 7A07 at the end.
  cells[pc::kTextBytes - 2] = 'z';
  const std::string text = FormatTextSnapshot(pc::TextMemory(cells));
  ASSERT_EQ(text.size(), 25u * (80 * 4 + 1));
  EXPECT_EQ(text.substr(0, 8), "DB8F2007");
  EXPECT_EQ(text.substr(text.size() - 5), "7A07\n");
  const auto back = ParseTextSnapshot(text);
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, std::string(cells.begin(), cells.end()));
  EXPECT_FALSE(ParseTextSnapshot(text.substr(0, 100)));
}

}  // namespace
}  // namespace platform
