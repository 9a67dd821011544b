/*
 * Runs ShowAnsiPage on a fixture whose file, range, keys and heap size each test picks. Tests that
 * inspect the page queue no keys and stop at the key wait, while the page is still on screen; the
 * test with keys lets the call return and checks that the old screen is back.
 */
#include <gtest/gtest.h>

#include <string>

#include "reader/articles/page_shows.h"
#include "tests/articles_fixture.h"

namespace reader {
namespace {

// Filler that puts the appended page text at offset 2289, the lowest article offset in the table
// of contents.
const std::string kHeader(2289, '#');

void FillMarked(TextScreen& screen) {
  // The two patterns repeat after 253 and 256 cells, so no two of the 2,000 cells are alike and a
  // shifted restore would show.
  for (int i = 0; i < kScreenCells; ++i)
    screen[i] = {static_cast<std::uint8_t>(i % 253), static_cast<std::uint8_t>(i * 7)};
}

TEST(ShowAnsiPage, DrawsBothEndsOfTheRange) {
  ArticleFixture f(kHeader + "AB" + "C");
  f.SetRange(2289, 2290);
  RunUntilKeysRunOut([&] { ShowAnsiPage(f.m().kit, f.m().heap, f.m().file, f.m().range); });
  const TextScreen& screen = f.m().kit.Screen;
  // The explicit length keeps the zero byte in the string. Column 3 stays zero because "C" at
  // offset 2291 lies outside the range.
  EXPECT_EQ(RowText(screen, 1, 1, 3), std::string("AB\0", 3));
  EXPECT_EQ(CellAt(screen, 1, 1)->Attr, 0x07);
  EXPECT_EQ(f.m().heap.UsedBytes, 0u);  // given back before the key wait
  EXPECT_EQ(f.m().heap.BlocksTaken, 1u);
}

TEST(ShowAnsiPage, AnEmptyRangeGivesABlackScreen) {
  ArticleFixture f(kHeader + "AB");
  // Both ends belong to the range, so an end one below the start makes a length of 0.
  f.SetRange(2289, 2288);
  // Without the marks, a black screen could simply be the fresh one.
  FillMarked(f.m().kit.Screen);
  RunUntilKeysRunOut([&] { ShowAnsiPage(f.m().kit, f.m().heap, f.m().file, f.m().range); });
  for (const Cell& cell : f.m().kit.Screen) {
    ASSERT_EQ(cell.Char, 0);
    ASSERT_EQ(cell.Attr, 0);
  }
}

TEST(ShowAnsiPage, AnyKeyPutsTheScreenBackAndAnExtendedKeyIsTakenWhole) {
  // The number is how many key bytes must be left: 0 and 72 form one extended key, so only 'q'
  // remains.
  const std::vector<std::pair<std::vector<std::uint8_t>, std::size_t>> cases = {
      {{'x', 'q'}, 1}, {{0, 72, 'q'}, 1}, {{27}, 0}, {{13, 13}, 1}};
  for (const auto& [keys, left] : cases) {
    ArticleFixture f(kHeader + "\x1b[2J\x1b[44mPAGE", keys);
    f.SetRange(2289, 2289 + 11);
    FillMarked(f.m().kit.Screen);
    // Differs from the attribute 17h that the page's own colour sequence gives, so a leak into the
    // toolkit would show.
    f.m().kit.CurrentAttr = 0x3F;
    const TextScreen before = f.m().kit.Screen;
    ShowAnsiPage(f.m().kit, f.m().heap, f.m().file, f.m().range);
    EXPECT_TRUE(SameCells(f.m().kit.Screen, before)) << int(keys[0]);
    EXPECT_EQ(f.pc.KeysLeft(), left) << int(keys[0]);
    EXPECT_EQ(f.m().kit.CurrentAttr, 0x3F);  // the page does not touch the toolkit
  }
}

TEST(ShowAnsiPage, ARangeLongerThanThePageBufferIsCut) {
  // 16,000 bytes in the file, a range of 20,000: only the buffer's worth is
  // read, so the short file is no error.
  std::string page(15999, 'x');
  page += 'E';
  ArticleFixture f(page);
  f.SetRange(0, 19999);
  RunUntilKeysRunOut([&] { ShowAnsiPage(f.m().kit, f.m().heap, f.m().file, f.m().range); });
  EXPECT_EQ(f.m().heap.UsedBytes, 0u);
  // From the 2,000th character on, every 79th scrolls and starts the bottom
  // row again (column 80 of row 25 is never written): the 16,000th is the
  // 17th after such a start.
  const TextScreen& screen = f.m().kit.Screen;
  // Column 1 of the bottom row is hit by characters 2,000 + 79n. With n = 177 that is the
  // 15,983rd, which puts the 16,000th in column 18.
  EXPECT_EQ(CellAt(screen, 25, 18)->Char, 'E');
  EXPECT_EQ(CellAt(screen, 25, 19)->Char, ' ');
  EXPECT_EQ(CellAt(screen, 24, 79)->Char, 'x');
  EXPECT_EQ(CellAt(screen, 24, 80)->Char, ' ');  // from a scrolled-in row
}

TEST(ShowAnsiPage, FailuresStopWithTheirErrorsAndNotBefore) {
  struct Case {
    const char* name;
    std::string file;
    std::int32_t start, end;
    std::size_t heap;
    int code;
  };
  // The cases sit on either side of each limit. The range 2289 to 2291 needs three bytes, and the
  // page takes a 16,000-byte block even for a two-byte range. Code 255 marks the cases that
  // neither the file nor the heap stops.
  const std::vector<Case> cases = {
      {"a file one byte short of the range", kHeader + "AB", 2289, 2291, 640 * 1024, 100},
      {"a file that just holds it", kHeader + "ABC", 2289, 2291, 640 * 1024, 255},
      {"a range starting past the end", kHeader, 5000, 5001, 640 * 1024, 100},
      {"a heap without room for the page", kHeader + "AB", 2289, 2290, 15999, 203},
      {"a heap with just room", kHeader + "AB", 2289, 2290, 16000, 255},
  };
  for (const auto& c : cases) {
    ArticleFixture f(c.file);
    f.SetRange(c.start, c.end);
    f.m().heap.CapacityBytes = c.heap;
    FillMarked(f.m().kit.Screen);
    const TextScreen before = f.m().kit.Screen;
    EXPECT_EQ(ExitCodeOf([&] { ShowAnsiPage(f.m().kit, f.m().heap, f.m().file, f.m().range); }), c.code) << c.name;
    // An error must come before the first cell is drawn, so the marked screen has to be intact.
    if (c.code != 255) {
      EXPECT_TRUE(SameCells(f.m().kit.Screen, before)) << c.name;
    }
    // Holds for a failed read too: the block goes back before the stop leaves ShowAnsiPage.
    EXPECT_EQ(f.m().heap.UsedBytes, 0u) << c.name;
  }
}

}  // namespace
}  // namespace reader
