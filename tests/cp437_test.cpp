/*
 * Checks the code page 437 conversions in both directions. A table of known glyphs pins single
 * codes, which a round trip alone could not do, since two tables wrong in the same way would still
 * agree. The round trip then takes all 256 codes through UTF-8 and back. The last test converts
 * whole strings and checks the offset reported for a bad one.
 */
#include "pc/cp437.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(Cp437, KnownGlyphs) {
  const std::pair<int, char32_t> cases[] = {
      {0, U' '},         {1, U'\u263A'},    {13, U'\u266A'},   {27, U'\u2190'},   {32, U' '},
      {65, U'A'},        {127, U'\u2302'},  {0x80, U'\u00C7'}, {0xB0, U'\u2591'}, {0xB2, U'\u2593'},
      {0xC4, U'\u2500'}, {0xDB, U'\u2588'}, {0xDC, U'\u2584'}, {0xDD, U'\u258C'}, {0xDE, U'\u2590'},
      {0xDF, U'\u2580'}, {0xE1, U'\u00DF'}, {0xFE, U'\u25A0'}, {0xFF, U'\u00A0'},
  };
  for (const auto& [code, glyph] : cases) {
    EXPECT_EQ(pc::Cp437ToUnicode(static_cast<std::uint8_t>(code)), glyph) << "code " << code;
  }
}

TEST(Cp437, EveryCodeHasPrintableUtf8AndMapsBack) {
  for (int code = 0; code < 256; ++code) {
    const std::string_view utf8 = pc::Cp437ToUtf8(static_cast<std::uint8_t>(code));
    ASSERT_FALSE(utf8.empty()) << code;
    for (char byte : utf8) {
      const auto b = static_cast<unsigned char>(byte);
      EXPECT_FALSE(b < 0x20 || b == 0x7F) << "code " << code << " sends control byte " << int(b);
    }
    std::size_t pos = 0;
    const auto cp = pc::DecodeUtf8(utf8, pos);
    ASSERT_TRUE(cp) << code;
    // The decoder moves pos past what it read, so this shows that each code gives exactly one
    // character.
    EXPECT_EQ(pos, utf8.size()) << code;
    const int expected = code == 0 ? 32 : code;  // code 0 shows as a blank
    EXPECT_EQ(pc::UnicodeToCp437(*cp), expected) << code;
  }
}

TEST(Utf8ToCp437, ConvertsAndNamesTheFirstBadCharacter) {
  EXPECT_EQ(pc::Utf8ToCp437("A\u2588\u00E9"), std::string("A\xDB\x82"));
  // Starts at a value no case expects, so the 2 below must have been written by the call: "a" and
  // "b" take offsets 0 and 1.
  std::size_t bad = 99;
  EXPECT_FALSE(pc::Utf8ToCp437("ab\u20AC", &bad));  // the euro sign came after the PC
  EXPECT_EQ(bad, 2u);
  EXPECT_FALSE(pc::Utf8ToCp437("ab\xC3", &bad));  // truncated sequence
  EXPECT_EQ(bad, 2u);
  EXPECT_FALSE(pc::Utf8ToCp437("\xC0\x80", &bad));  // overlong NUL
}

}  // namespace
}  // namespace platform
