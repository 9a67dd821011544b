/*
 * Feeds ParseArt small sources held in memory and checks the cells of an accepted picture, the
 * line and reason given for a refused one, and the limit of 80 columns by 25 rows.
 */
#include "tools/art_source.h"

#include <gtest/gtest.h>

namespace tools {
namespace {

TEST(ParseArt, ReadsCharactersAndColourKeys) {
  const char* source =
      "# a comment\n"
      "[palette]\n"
      "a = 0E\n"
      "b = 9f   # blinking white on blue\n"
      "[chars]\n"
      "\u2588\u2588 X\n"
      "\n"
      "[colors]\n"
      "aa b\n"
      "\n"
      " b\n";
  ArtError error;
  const auto art = ParseArt(source, &error);
  ASSERT_TRUE(art) << error.line << ": " << error.message;
  // The colour section has three lines and the character section two; the longer one sets the
  // height.
  EXPECT_EQ(art->rows, 3);
  EXPECT_TRUE(art->at(1, 1).drawn);
  // The source is UTF-8, but the cell holds the code page 437 byte: U+2588 becomes DBh.
  EXPECT_EQ(art->at(1, 1).ch, 0xDB);
  EXPECT_EQ(art->at(1, 1).attr, 0x0E);
  EXPECT_FALSE(art->at(1, 3).drawn);
  EXPECT_EQ(art->at(1, 4).ch, 'X');
  // Shows that lower-case hex is read and that the comment after the palette value is ignored.
  EXPECT_EQ(art->at(1, 4).attr, 0x9F);
  EXPECT_TRUE(art->at(3, 2).drawn);  // a colour with no character is a blank
  EXPECT_EQ(art->at(3, 2).ch, ' ');
  EXPECT_FALSE(art->at(2, 1).drawn);
}

TEST(ParseArt, RefusesWithTheLineAndReason) {
  struct Case {
    const char* source;
    int line;
    const char* reason_part;
  };
  const Case cases[] = {
      {"[palette]\na = 0E\n[chars]\nx\n", 0, "[colors]"},
      {"[palette]\na = 0G\n[chars]\n[colors]\n", 2, "hex"},
      {"[palette]\na = 0E\na = 01\n[chars]\n[colors]\n", 3, "twice"},
      {"[palette]\na = 0E\n[chars]\nx\n[colors]\nb\n", 6, "not in the palette"},
      {"[palette]\na = 0E\n[chars]\nxy\n[colors]\na\n", 4, "no colour key"},
      {"[palette]\na = 0E\n[chars]\n\u20AC\n[colors]\na\n", 4, "code page 437"},
      {"hello\n[chars]\n[colors]\n", 1, "before the first section"},
  };
  for (const auto& c : cases) {
    ArtError error;
    EXPECT_FALSE(ParseArt(c.source, &error)) << c.source;
    EXPECT_EQ(error.line, c.line) << c.source << " -> " << error.message;
    EXPECT_NE(error.message.find(c.reason_part), std::string::npos) << c.source << " -> " << error.message;
  }
}

TEST(ParseArt, RefusesMoreThanTheScreen) {
  std::string wide =
      "[palette]\na = 07\n[chars]\n" + std::string(81, 'x') + "\n[colors]\n" + std::string(81, 'a') + "\n";
  // A null error pointer is allowed when the caller wants no reason.
  EXPECT_FALSE(ParseArt(wide, nullptr));
  std::string tall = "[palette]\na = 07\n[chars]\n[colors]\n";
  // Colour rows alone are enough to exceed the height, since a colour without a character still
  // draws a blank.
  for (int i = 0; i < 26; ++i) tall += "a\n";
  EXPECT_FALSE(ParseArt(tall, nullptr));
}

}  // namespace
}  // namespace tools
