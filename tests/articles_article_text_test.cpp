// An article as plain text: a text article's lines as the viewer holds
// them, every byte a printable glyph; an ANSI page's rows that hold words.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reader/articles/article_text.h"
#include "tests/articles_fixture.h"

namespace reader {
namespace {

using namespace std::string_literals;

TEST(ArticleText, ATextArticlesLinesAreTheViewersInPrintableGlyphs) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"CR LF lines, the last one empty", "AB\r\nC\r\n", {"AB", "C", ""}},
      {"byte 14 ends a line, a lone LF does not",
       "A\x0e"
       "B\nC",
       {"A", "BC"}},
      {"controls are the PC's pictures", "t\there\x1b[1m\x7f\x0c", {"t\u25CBhere\u2190[1m\u2302\u2640"}},
      {"blanks at the end dropped, at the start kept", "  indented \x00\xff  \r\nx"s, {"  indented", "x"}},
      {"a line of 69 characters shows its first 67", std::string(66, '-') + "XYZ", {std::string(66, '-') + "X"}},
      {"an empty range is one empty line", "", {""}},
  };
  for (const Case& c : cases) {
    // The text viewer leaves out the byte at RangeEnd, so the range ends
    // one past the text.
    ArticleFixture f(c.bytes + "#");
    f.SetRange(0, static_cast<std::int32_t>(c.bytes.size()));
    std::vector<std::string> lines;
    TextArticleLines(f.m().heap, f.m().file, f.m().range, lines);
    EXPECT_EQ(lines, c.lines) << c.name;
    EXPECT_EQ(f.m().heap.UsedBytes, 0u) << c.name << ": the store went back to the heap";
  }
}

TEST(ArticleText, APagesRowsWithALetterOrADigitComeInReadingOrder) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"art rows left out", "\xdb\xdb\xdb\r\nHi 5\r\n\xb0\xb1\xb2", {"Hi 5"}},
      {"accented letters are letters, currency signs are not", "\x84\x94\r\n\x9c\x9d", {"\u00E4\u00F6"}},
      {"placed by cursor moves, read row by row", "\x1b[3;10Hlower\x1b[1;1Hupper", {"upper", "         lower"}},
      {"words inside art keep the art around them", "\xdb 1 \xdb", {"\u2588 1 \u2588"}},
  };
  for (const Case& c : cases) {
    ArticleFixture f(c.bytes);
    f.SetRange(0, static_cast<std::int32_t>(c.bytes.size()) - 1);
    std::vector<std::string> lines;
    AnsiPageLines(f.m().heap, f.m().file, f.m().range, lines);
    EXPECT_EQ(lines, c.lines) << c.name;
    EXPECT_EQ(f.m().heap.UsedBytes, 0u) << c.name;
  }
}

}  // namespace
}  // namespace reader
