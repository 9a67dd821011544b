/*
 * Checks the data file builder from its inputs to its readers: source names become menu and item
 * numbers, article texts become code page 437 bytes, and both meet in one image laid out by the
 * table of contents. The tests follow that order, each step leaning on the one before. The
 * expected offsets and sizes come from the ranges in that table, so changing a range there breaks
 * numbers written out here. The last test closes the circle by loading a built image with the text
 * viewer and the ANSI page show.
 */
#include "tools/build_datafile_layout.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "reader/articles/page_shows.h"
#include "reader/articles/text_viewer.h"
#include "tests/articles_fixture.h"

namespace tools {
namespace {

using reader::FindContentsEntry;

// Ends every line with a line feed, the last one too; the conversion takes that as the end of the
// line, not as one more empty line.
std::string Lines(int count, const std::string& line) {
  std::string text;
  for (int i = 0; i < count; ++i) text += line + "\n";
  return text;
}

// Parsing looks only at the form of the name: 12.10 passes although no menu has that number.
// Whether the item exists is settled later, in BuildDataFile.
TEST(ParseSourceName, TakesMenuItemAndKindFromTheName) {
  struct Case {
    std::string path;
    bool ok;
    int menu, item;
    reader::ItemAction kind;
  };
  // The refused cases leave the kind empty because nothing compares it; for them only the error
  // text is checked.
  const std::vector<Case> cases = {
      {"content/articles/3.4-a-simple-nosh.txt", true, 3, 4, reader::ItemAction::kTextPage},
      {"/b/pages/5.1-murkhollow.ans", true, 5, 1, reader::ItemAction::kAnsiPage},
      {"12.10-x.txt", true, 12, 10, reader::ItemAction::kTextPage},
      {"3.4-a-simple-nosh.md", false, 0, 0, {}},
      {"3-a-simple-nosh.txt", false, 0, 0, {}},
      {"3.x-nosh.txt", false, 0, 0, {}},
      {"3.4.txt", false, 0, 0, {}},
      {"nosh.txt", false, 0, 0, {}},
  };
  for (const auto& c : cases) {
    std::string error;
    const auto name = ParseSourceName(c.path, &error);
    ASSERT_EQ(name.has_value(), c.ok) << c.path;
    if (c.ok) {
      EXPECT_EQ(name->menu, c.menu) << c.path;
      EXPECT_EQ(name->item, c.item) << c.path;
      EXPECT_EQ(name->kind, c.kind) << c.path;
    } else {
      EXPECT_NE(error.find(c.path), std::string::npos) << error;
    }
  }
}

// CR LF separates lines and never follows the last one, so a source gives the same bytes with or
// without its final line feed.
TEST(ConvertTextArticle, WritesCodePage437WithCrLfBetweenLines) {
  struct Case {
    const char* name;
    std::string source;
    std::string bytes;
  };
  const std::vector<Case> cases = {
      {"lines", "ab\ncd\n", "ab\r\ncd"},
      {"no end after the last line", "ab\ncd", "ab\r\ncd"},
      {"CR LF sources", "ab\r\ncd\r\n", "ab\r\ncd"},
      {"empty lines stay", "ab\n\n\ncd\n", "ab\r\n\r\n\r\ncd"},
      {"box drawing and blocks", "╔═╗ ░▒▓█ é ☺\n", "\xC9\xCD\xBB \xB0\xB1\xB2\xDB \x82 \x01"},
      {"67 characters fit", std::string(67, 'x') + "\n", std::string(67, 'x')},
      {"255 lines fit", Lines(255, "z"),
       std::string("z") +
           [] {
             std::string s;
             // Starts at 1 because the first "z" already stands in front: 254 separators make 255
             // lines.
             for (int i = 1; i < 255; ++i) s += "\r\nz";
             return s;
           }()},
  };
  for (const auto& c : cases) {
    std::string error;
    const auto bytes = ConvertTextArticle("a.txt", c.source, &error);
    ASSERT_TRUE(bytes.has_value()) << c.name << ": " << error;
    EXPECT_EQ(*bytes, c.bytes) << c.name;
  }
}

TEST(ConvertTextArticle, RefusesWhatTheViewerCannotShowWithFileAndLine) {
  struct Case {
    std::string source;
    std::string where;  // the error starts with this
  };
  // Columns count characters, not UTF-8 bytes: 66 x's and the é put the € in column 68. That line
  // is also 68 characters long, yet the glyph is what gets reported, not the length. The glyphs of
  // codes 10, 13 and 14 exist in the code page but are refused, since in an article those bytes
  // act as line controls.
  const std::vector<Case> cases = {
      {"ok\nsmart “quotes”\n", "\"n.txt\":2: column 7"},
      {"ok\nok\n" + std::string(68, 'x') + "\n", "\"n.txt\":3: 68 characters"},
      {std::string(66, 'x') + "é€\n", "\"n.txt\":1: column 68"},
      {Lines(256, "z"), "\"n.txt\":256: more than 255 lines"},
      {"a\tb\n", "\"n.txt\":1: column 2: a control"},
      {"la la ♪\n", "\"n.txt\":1: column 7: the glyph of code 13"},
      {"♫\n", "\"n.txt\":1: column 1: the glyph of code 14"},
      {"◙\n", "\"n.txt\":1: column 1: the glyph of code 10"},
      {"bad \xff byte\n", "\"n.txt\":1: column 5"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(ConvertTextArticle("n.txt", c.source, &error).has_value()) << c.where;
    // Compares only the start of the message, so the wording after the place and cause is free to
    // change.
    EXPECT_EQ(error.substr(0, c.where.size()), c.where) << error;
  }
}

// An item's title as the table of contents has it, which an issue of one's
// own may change; the messages name it.
std::string Title(int menu, int item) { return std::string(FindContentsEntry(menu, item)->title); }

// A data file from the given sources; every refusal in errors.
std::optional<DataFileImage> Build(const std::vector<SourceFile>& sources, std::vector<std::string>* errors) {
  return BuildDataFile(sources, errors);
}

TEST(BuildDataFile, LaysEachArticleAtItsRangeAndFillsTheRest) {
  std::vector<std::string> errors;
  const auto image = Build({{"c/3.4-nosh.txt", "Nosh\nline two\n"}, {"p/1.5-sites.ans", "\x1b[1mX"}}, &errors);
  ASSERT_TRUE(image.has_value()) << errors.front();
  const std::vector<std::uint8_t>& bytes = image->bytes;
  // One more than the highest range_end in the table, 112653 of item 1.6, because offsets start at
  // 0 and the end belongs to the range.
  ASSERT_EQ(bytes.size(), 112654u);

  const auto* nosh = FindContentsEntry(3, 4);
  const std::string text = "Nosh\r\nline two";
  EXPECT_EQ(std::string(bytes.begin() + nosh->range_start, bytes.begin() + nosh->range_start + 14), text);
  // The text is 4 + 2 + 8 = 14 bytes; from there through range_end, inclusive, a text range is
  // filled with line feeds.
  for (std::int32_t at = nosh->range_start + 14; at <= nosh->range_end; ++at) ASSERT_EQ(bytes[at], 10) << at;

  const auto* sites = FindContentsEntry(1, 5);
  EXPECT_EQ(bytes[sites->range_start], 0x1b);
  // The page takes 5 bytes, and the fill of an ANSI range is byte 26 instead of 10.
  for (std::int32_t at = sites->range_start + 5; at <= sites->range_end; ++at) ASSERT_EQ(bytes[at], 26) << at;

  // Items without a source are all fill, and each is named in a warning.
  const auto* murk = FindContentsEntry(5, 1);
  // The fill follows the kind of the item even without a source: 5.1 is an ANSI page, 1.1 a text.
  EXPECT_EQ(bytes[murk->range_start], 26);
  EXPECT_EQ(bytes[FindContentsEntry(1, 1)->range_end], 10);
  // 21 items without a source, and the nosh that takes 14 bytes of its
  // range's 12,081.
  EXPECT_EQ(image->warnings.size(), 22u);
  // Searches for the whole warning, not a part of it. The 12081 counts both ends of the range,
  // 34016 - 21936 + 1. The ANSI page fills only 5 of its 900 bytes and still adds no warning to
  // the 22.
  EXPECT_NE(std::find(image->warnings.begin(), image->warnings.end(),
                      "c/3.4-nosh.txt: 3.4 \"" + Title(3, 4) +
                          "\" takes 14 of its range's 12081 bytes (0%, under 85%); the rest is fill, which the viewer "
                          "skips"),
            image->warnings.end());

  // The header is readable text, closed by a DOS end-of-file mark.
  const std::string header(bytes.begin(), bytes.begin() + 2289);
  // rfind with position 0 can match only at the start, so this tests how the header begins.
  EXPECT_EQ(header.rfind("ZAVOVU.EXE: the article file of ZAVOVU", 0), 0u);
  EXPECT_NE(header.find("This is not a program"), std::string::npos);
  EXPECT_NE(header.find('\x1a'), std::string::npos);
  for (std::size_t i = 0; i < header.find('\x1a'); ++i) {
    const unsigned char c = static_cast<unsigned char>(header[i]);
    ASSERT_TRUE(c == '\r' || c == '\n' || (c >= 32 && c < 127)) << i;
  }

  const std::string list = ListDataFile(*image);
  // After the kind come the range's size, the bytes used and the fill: 12081 - 14 = 12067.
  EXPECT_NE(list.find("  21936   34016  3.4   text   12081     14  12067  " + Title(3, 4) + "\n"), std::string::npos)
      << list;
  EXPECT_NE(list.find("1.1   text    4038      0   4038  " + Title(1, 1) + "  (no source)"), std::string::npos);
}

TEST(BuildDataFile, RefusesSourcesItCannotPlaceNamingTheArticle) {
  const auto* file13 = FindContentsEntry(1, 3);
  const auto* sites = FindContentsEntry(1, 5);
  const std::size_t sites_room = static_cast<std::size_t>(sites->range_end - sites->range_start + 1);
  // One byte less than the range holds, unlike the ANSI room above: the text viewer leaves out the
  // byte at the range's end, so a text may not use it. For File 13 that is 88854 - 87077 = 1777.
  const std::size_t file13_room = static_cast<std::size_t>(file13->range_end - file13->range_start);
  // 104 lines of 15 characters and CR LF, and a last line of 9: 1,777 bytes.
  const std::string exactly_full = Lines(104, "123456789012345") + "123456789";
  // Ties the sample to the table: if the range of 1.3 changes, the test stops here instead of
  // failing in the cases that rely on an exact fit.
  ASSERT_EQ(ConvertTextArticle("f.txt", exactly_full, nullptr)->size(), file13_room);
  struct Case {
    const char* name;
    std::vector<SourceFile> sources;
    std::string error;  // part of the one error, "" for none
  };
  // The 16001-byte page is too long for its range of 10204 bytes as well, but the one error
  // expected names the page buffer. The 70-character line would fit its range, so only the line
  // limit can refuse it.
  const std::vector<Case> cases = {
      {"two sources for one item",
       {{"a/3.4-a.txt", "x"}, {"b/3.4-b.txt", "y"}},
       "a second source for 3.4 \"" + Title(3, 4) + "\""},
      {"an item that does not exist", {{"a/6.1-x.txt", "x"}}, "has no article 6.1"},
      {"the quit item", {{"a/4.1-quit.txt", "x"}}, "has no article 4.1"},
      {"a text source for an ANSI item", {{"a/1.5-x.txt", "x"}}, "1.5 \"" + Title(1, 5) + "\" is a ANSI article"},
      {"an ANSI source for a text item", {{"a/1.1-x.ans", "x"}}, "is a text article, this is a ANSI source"},
      {"an ANSI page that fills its range", {{"a/1.5-x.ans", std::string(sites_room, 'x')}}, ""},
      {"an ANSI page one byte too long",
       {{"a/1.5-x.ans", std::string(sites_room + 1, 'x')}},
       "1.5 \"" + Title(1, 5) + "\" is 901 bytes, longer than its range of 900"},
      {"an ANSI page past the page buffer",
       {{"a/5.1-x.ans", std::string(16001, 'x')}},
       "more than the page buffer's 16000"},
      {"a text that fills its range", {{"a/1.3-x.txt", exactly_full}}, ""},
      {"a text one byte too long",
       {{"a/1.3-x.txt", exactly_full + "1"}},
       "1.3 \"" + Title(1, 3) + "\" is 1778 bytes, longer than its range of 1777"},
      {"a text line too long names the article",
       {{"a/1.3-x.txt", std::string(70, 'x')}},
       "\"a/1.3-x.txt\":1: 70 characters"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> errors;
    const auto image = Build(c.sources, &errors);
    // An empty error means the build must succeed. It needs its own branch, since searching for an
    // empty string would match any message.
    if (c.error.empty()) {
      EXPECT_TRUE(image.has_value()) << c.name << ": " << (errors.empty() ? "" : errors.front());
      continue;
    }
    ASSERT_FALSE(image.has_value()) << c.name;
    // Exactly one error: a bad source must not set off further ones, and the items left without a
    // source count as warnings, not errors.
    ASSERT_EQ(errors.size(), 1u) << c.name;
    EXPECT_NE(errors[0].find(c.error), std::string::npos) << c.name << ": " << errors[0];
  }
}

// The built file, read back by the magazine's own page shows.
TEST(BuildDataFile, TheMagazineReadsBackWhatWasLaidOut) {
  std::vector<std::string> errors;
  const std::string article = "A Simple Nosh\n═════════════\n\nStep 1: toast.\n";
  const auto image = Build({{"3.4-nosh.txt", article}, {"1.5-sites.ans", "\x1b[5;10H\x1b[1;33mHI"}}, &errors);
  ASSERT_TRUE(image.has_value());
  const std::string file(image->bytes.begin(), image->bytes.end());

  reader::ArticleFixture text(file);
  const auto* nosh = FindContentsEntry(3, 4);
  text.SetRange(nosh->range_start, nosh->range_end);
  // The viewer gets a bare pointer into this vector, so the vector must outlive its use and must
  // not be resized meanwhile.
  std::vector<reader::LineRecord> store(reader::kStoreLines);
  reader::TextViewer viewer;
  viewer.LineStore = store.data();
  reader::LoadLines(text.m().heap, text.m().file, text.m().range, viewer);
  // Title, rule, empty line and step make four.
  ASSERT_EQ(viewer.LineCount, 4);  // the line feeds that fill the range add no lines
  EXPECT_EQ(std::string(store[0].View().substr(0, 13)), "A Simple Nosh");
  EXPECT_EQ(store[1].Chars[0], 0xCD);
  EXPECT_EQ(store[2].Chars[0], 0);
  EXPECT_EQ(std::string(store[3].View().substr(0, 14)), "Step 1: toast.");

  reader::ArticleFixture ansi(file);
  const auto* sites = FindContentsEntry(1, 5);
  ansi.SetRange(sites->range_start, sites->range_end);
  // The screen is examined only after the page show has been run to its end here, with no keys
  // queued by this test.
  reader::RunUntilKeysRunOut([&] { reader::ShowAnsiPage(ansi.m().kit, ansi.m().heap, ansi.m().file, ansi.m().range); });
  const reader::Cell& h = *reader::CellAt(ansi.m().kit.Screen, 5, 10);
  EXPECT_EQ(h.Char, 'H');
  // Colour 33 is the PC's brown, 6, and bold adds 8, giving 0Eh.
  EXPECT_EQ(h.Attr, 0x0E);
  EXPECT_EQ(reader::CellAt(ansi.m().kit.Screen, 5, 12)->Char, 0);  // the fill draws nothing
}

}  // namespace
}  // namespace tools
