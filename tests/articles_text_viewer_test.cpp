/*
 * Follows a text page from bytes to cells: how a range of the data file becomes line records, what
 * ShowTextPage leaves on the screen after a run of keys, and how MoveThumb redraws the scroll bar.
 * Load calls LoadLines on a store of its own, while View runs the whole page on a headless PC and
 * keeps the screen once the keys have run out. The scroll tests use numbered lines, so the label
 * on row 4 tells which line is on top.
 */
#include "reader/articles/text_viewer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless/key_script.h"
#include "reader/articles/page_shows.h"
#include "tests/articles_fixture.h"

namespace reader {
namespace {

constexpr std::uint8_t kUp = 72, kDown = 80, kPgUp = 73, kPgDn = 81, kHome = 71, kEnd = 79;
const std::string kHeader(2289, '#');  // bytes before the first article

// "L001" CR LF "L002" CR LF ... without an end after the last line.
std::string NumberedLines(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) {
    char line[16];
    std::snprintf(line, sizeof line, "L%03d", i);
    text += line;
    if (i < count) text += "\r\n";
  }
  return text;
}

// Loads text placed at 2289; the range ends end_extra bytes past its end.
struct Loaded {
  std::vector<std::string> lines;  // each record's stored characters
  std::vector<int> lengths;        // each record's length byte
};

// range_bytes is given apart from the text, so a range can stop inside it, run past the file's end
// or, when negative, end before its start. The store is a plain vector whose records start zeroed,
// which lets the check after LineCount notice a stray write.
Loaded Load(const std::string& file_text, std::int32_t range_bytes) {
  ArticleFixture f(kHeader + file_text);
  f.SetRange(2289, 2289 + range_bytes);
  std::vector<LineRecord> store(kStoreLines);
  TextViewer viewer;
  viewer.LineStore = store.data();
  LoadLines(f.m().heap, f.m().file, f.m().range, viewer);
  Loaded out;
  for (int i = 0; i < viewer.LineCount; ++i) {
    std::string chars;
    for (std::uint8_t c : store[i].Chars) {
      if (c) chars += static_cast<char>(c);
    }
    out.lines.push_back(chars);
    out.lengths.push_back(store[i].Length);
  }
  // Nothing lands in a record past the last line.
  for (int i = viewer.LineCount; i < kStoreLines; ++i) {
    EXPECT_EQ(store[i].Length, 0);
    for (std::uint8_t c : store[i].Chars) EXPECT_EQ(c, 0);
  }
  EXPECT_EQ(f.m().heap.UsedBytes, 0u);
  return out;
}

TEST(LoadLines, SplitsTheRangeIntoLines) {
  const std::string long69(69, 'w');
  const std::string long75(75, 'v');
  struct Case {
    const char* name;
    std::string text;
    std::int32_t range_bytes;
    std::vector<std::string> lines;
  };
  // CR ends a line and LF is dropped: "AB" CR LF "C" CR LF gives "AB", "C" and the empty line that
  // the last CR opens. The 75-character line loses characters 71 to 75, which do not wrap onto a
  // new line. The literal after \x0e is split because a hex escape takes in the hex digits that
  // follow it, and C is one.
  const std::vector<Case> cases = {
      {"CR LF ends", "AB\r\nC\r\n", 7, {"AB", "C", ""}},
      {"byte 14 ends a line too",
       "AB\x0e"
       "C",
       4,
       {"AB", "C"}},
      {"a lone LF ends nothing", "A\nB", 3, {"AB"}},
      {"the byte at RangeEnd is not read", "ABCD", 3, {"ABC"}},
      {"a two-byte range shows its first byte", "AB", 1, {"A"}},
      {"an empty range is one empty line", "AB", 0, {""}},
      {"a range that ends before it starts", "AB", -5, {""}},
      {"a line keeps 70 characters", long75 + "\rx", 78, {std::string(70, 'v'), "x"}},
      {"a line of 69 keeps all", long69, 69, {long69}},
      {"tabs, form feeds and code 0 are characters", std::string("a\tb\x0c", 4), 4, {"a\tb\x0c"}},
      {"a range past the end of the file stops there", "AB\rC", 5000, {"AB", "C"}},
  };
  for (const auto& c : cases) {
    const Loaded loaded = Load(c.text, c.range_bytes);
    EXPECT_EQ(loaded.lines, c.lines) << c.name;
    // The length byte does not follow the text: the records of "AB" and of an empty line both
    // carry kShownLineLength.
    for (int length : loaded.lengths) EXPECT_EQ(length, kShownLineLength) << c.name;
  }
}

TEST(LoadLines, ReadsAcrossBlocksAndKeeps255Lines) {
  // 300 lines of 4 characters and CR LF: 1,798 bytes, two blocks of 1,024.
  const std::string text = NumberedLines(300);
  const Loaded loaded = Load(text, static_cast<std::int32_t>(text.size()));
  ASSERT_EQ(loaded.lines.size(), 255u);
  EXPECT_EQ(loaded.lines[0], "L001");
  // Lines take 6 bytes each, so L205 starts at byte 204 * 6 = 1,224. The block edge falls between
  // L171 and its CR: the line starts at 1,020 and its four characters fill the first block to its
  // last byte.
  EXPECT_EQ(loaded.lines[204], "L205");  // read from the second block
  EXPECT_EQ(loaded.lines[254], "L255");
}

TEST(LoadLines, TheHeapMustHoldTheStoreAndTheBuffer) {
  // The first capacity is one byte short of the store; the second holds the store but lacks one
  // byte for the buffer too. Whatever was taken by then must be given back even though the program
  // is ending.
  for (const auto& [capacity, code] : std::vector<std::pair<std::size_t, int>>{
           {kLineStoreBytes - 1, 203}, {kLineStoreBytes + kReadBufferBytes - 1, 203}}) {
    // With Esc waiting, a page that did open would close and return, and ExitCodeOf would give -1
    // instead of 203.
    ArticleFixture f(kHeader + "AB", {27});
    f.SetRange(2289, 2291);
    f.m().heap.CapacityBytes = capacity;
    EXPECT_EQ(ExitCodeOf([&] { ShowTextPage(f.m().kit, f.m().heap, f.m().file, f.m().range, String{}); }), code)
        << capacity;
    EXPECT_EQ(f.m().heap.UsedBytes, 0u) << capacity;
  }
  ArticleFixture f(kHeader + "AB", {27});
  f.SetRange(2289, 2291);
  f.m().heap.CapacityBytes = kLineStoreBytes + kReadBufferBytes;
  ShowTextPage(f.m().kit, f.m().heap, f.m().file, f.m().range, String{});
  EXPECT_EQ(f.m().heap.UsedBytes, 0u);
  EXPECT_EQ(f.m().heap.BlocksTaken, 2u);
}

// A viewer on `lines` numbered lines, run through keys until they run out.
struct Viewed {
  TextScreen screen;
  int thumb_row = 0;  // the row of the light cyan thumb, 0 if none
  int thumbs = 0;     // how many rows hold one
};

Viewed View(int lines, std::vector<std::uint8_t> keys) {
  const std::string text = NumberedLines(lines);
  ArticleFixture f(kHeader + text, std::move(keys));
  f.SetRange(2289, 2289 + static_cast<std::int32_t>(text.size()));
  RunUntilKeysRunOut(
      [&] { ShowTextPage(f.m().kit, f.m().heap, f.m().file, f.m().range, MakeCounted<255>("A Simple Nosh")); });
  Viewed out;
  out.screen = f.m().kit.Screen;
  // Rows 3 to 20 are the 18 places of the scroll bar, with thumb position 0 on row 3. A thumb with
  // only its left half drawn is not counted and fails the track checks instead.
  for (int row = 3; row <= 20; ++row) {
    const Cell& cell = *CellAt(out.screen, row, 74);
    const Cell& right = *CellAt(out.screen, row, 75);
    if (cell.Char == 0xDB && cell.Attr == 0x0B && right.Char == 0xDB && right.Attr == 0x0B) {
      out.thumb_row = row;
      ++out.thumbs;
    } else {
      EXPECT_EQ(cell.Char, 0xB2) << "track at row " << row;
      EXPECT_EQ(cell.Attr, 0x0F) << "track at row " << row;
    }
  }
  return out;
}

std::vector<std::uint8_t> Extended(std::initializer_list<std::uint8_t> scan_codes) {
  std::vector<std::uint8_t> keys;
  for (std::uint8_t code : scan_codes) keys.insert(keys.end(), {0, code});
  return keys;
}

TEST(TextViewer, KeysScrollTheWindowAndMoveTheThumb) {
  struct Case {
    const char* name;
    int lines;
    std::vector<std::uint8_t> keys;
    int top_line;  // the line on row 4
    int last_row;  // the last row that shows a line
    int thumb_row;
  };
  const std::vector<Case> cases = {
      {"start", 100, {}, 1, 19, 3},
      {"down", 100, Extended({kDown}), 2, 19, 3},
      {"up at the top stays", 100, Extended({kUp}), 1, 19, 3},
      {"page down", 100, Extended({kPgDn}), 16, 19, 5},
      {"page down, page up", 100, Extended({kPgDn, kPgDn, kPgUp}), 16, 19, 5},
      {"page up clamps at 1", 100, Extended({kDown, kPgUp}), 1, 19, 3},
      {"end shows the last 16", 100, Extended({kEnd}), 85, 19, 17},
      {"end, home", 100, Extended({kEnd, kHome}), 1, 19, 3},
      {"page down past the end stops at the last line", 100, Extended({kEnd, kDown, kDown, kDown, kDown, kDown, kPgDn}),
       100, 4, 20},
      {"end of a short article starts at line 1", 10, Extended({kEnd}), 1, 13, 4},
      {"34 lines, down once: thumb at position 1", 34, Extended({kDown}), 2, 19, 4},
      {"other keys change nothing", 100, {'q', 13, 'x', 0, 75, 0, 77}, 1, 19, 3},
  };
  for (const auto& c : cases) {
    const Viewed v = View(c.lines, c.keys);
    char top[16];
    std::snprintf(top, sizeof top, "L%03d", c.top_line);
    EXPECT_EQ(RowText(v.screen, 4, 7, 10), top) << c.name;
    EXPECT_EQ(v.thumb_row, c.thumb_row) << c.name;
    EXPECT_EQ(v.thumbs, 1) << c.name;
    // Two kinds of emptiness are told apart here: after its four characters a line is filled with
    // code 0, while a row below the last line holds spaces.
    for (int row = 4; row <= 19; ++row) {
      const bool shows_line = row <= c.last_row;
      EXPECT_EQ(CellAt(v.screen, row, 7)->Char == 'L', shows_line) << c.name << " row " << row;
      for (int col = 7; col <= 73; ++col) {
        const Cell& cell = *CellAt(v.screen, row, col);
        ASSERT_EQ(cell.Attr, 0x1E) << c.name << " at " << row << "," << col;
        if (col > 10) {
          ASSERT_EQ(cell.Char, shows_line ? 0 : ' ') << c.name << " at " << row << "," << col;
        }
      }
    }
  }
}

TEST(TextViewer, AnEmptyRangeShowsOneLineOfCodeZero) {
  ArticleFixture f(kHeader + "AB");
  f.SetRange(2289, 2289);
  RunUntilKeysRunOut([&] { ShowTextPage(f.m().kit, f.m().heap, f.m().file, f.m().range, String{}); });
  const TextScreen& screen = f.m().kit.Screen;
  for (int col = 7; col <= 73; ++col) EXPECT_EQ(CellAt(screen, 4, col)->Char, 0) << col;
  EXPECT_EQ(RowText(screen, 5, 7, 73), std::string(67, ' '));
  EXPECT_EQ(RowText(screen, 19, 7, 73), std::string(67, ' '));
  EXPECT_EQ(CellAt(screen, 20, 74)->Attr, 0x0B);  // 17 * 1 / 1 = 17
}

TEST(TextViewer, TheTitleIsCentredOverTheRule) {
  // The first column is 40 less half the length, the half rounded down: 40 - 25 = 15 for 51
  // characters, 40 - 4 = 36 for 8.
  const std::vector<std::pair<std::string, int>> cases = {
      {std::string(51, 'T'), 15}, {std::string(10, 'T'), 35}, {"Quenbrak", 36}, {"X", 40}};
  for (const auto& [title, first_col] : cases) {
    // Clang 14, which the tidy check parses with, cannot capture a binding.
    const std::string& shown = title;
    ArticleFixture f(kHeader + "AB");
    f.SetRange(2289, 2291);
    RunUntilKeysRunOut([&] { ShowTextPage(f.m().kit, f.m().heap, f.m().file, f.m().range, MakeCounted<255>(shown)); });
    const TextScreen& screen = f.m().kit.Screen;
    const int last_col = first_col + static_cast<int>(title.size()) - 1;
    EXPECT_EQ(RowText(screen, 3, first_col, last_col), title);
    EXPECT_EQ(CellAt(screen, 3, first_col)->Attr, 0x1F);
    EXPECT_EQ(CellAt(screen, 3, first_col - 1)->Char, 0xC4) << title;  // the rule goes on
    EXPECT_EQ(CellAt(screen, 3, last_col + 1)->Char, 0xC4) << title;
  }
}

TEST(TextViewer, EscPutsTheScreenBackAndLeavesYellowOnBlue) {
  ArticleFixture f(kHeader + NumberedLines(40), Extended({kDown, kPgDn}));
  f.pc.Type({27, 'k'});
  f.SetRange(2289, 2289 + 200);
  Toolkit& kit = f.m().kit;
  // The character repeats after 251 cells and the attribute after 256, so no pair comes twice on
  // the screen and a picture put back one row off would not compare equal.
  for (int i = 0; i < kScreenCells; ++i)
    kit.Screen[i] = {static_cast<std::uint8_t>(i % 251), static_cast<std::uint8_t>(i)};
  const TextScreen before = kit.Screen;
  ShowTextPage(f.m().kit, f.m().heap, f.m().file, f.m().range, String{});
  EXPECT_TRUE(SameCells(kit.Screen, before));
  EXPECT_EQ(kit.CurrentAttr, 0x1E);
  EXPECT_EQ(f.pc.KeysLeft(), 1u);  // the viewer took nothing past its Esc
  EXPECT_EQ(f.m().heap.UsedBytes, 0u);
}

// The old place comes from viewer.ThumbPos, not from the screen: no thumb was drawn at position 2,
// yet row 3 + 2 = 5 gets the track. The new one lands on row 3 + 9 = 12.
TEST(MoveThumb, RestoresTheTrackAndDrawsTheThumb) {
  ArticleFixture f("");
  TextViewer viewer;
  viewer.ThumbPos = 2;
  MoveThumb(f.m().kit, viewer, 9);
  const TextScreen& screen = f.m().kit.Screen;
  EXPECT_EQ(RowText(screen, 5, 74, 75), "\xB2\xB2");
  EXPECT_EQ(CellAt(screen, 5, 75)->Attr, 0x0F);
  EXPECT_EQ(RowText(screen, 12, 74, 75), "\xDB\xDB");
  EXPECT_EQ(CellAt(screen, 12, 75)->Attr, 0x0B);
  EXPECT_EQ(viewer.ThumbPos, 9);
}

}  // namespace
}  // namespace reader
