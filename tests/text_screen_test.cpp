/*
 * Checks the text screen toolkit against a headless console: writing text, colours, clearing,
 * cursor shapes, keys and delays. A Fixture joins a Toolkit to a console that is given its keys in
 * advance and keeps the cursor shape and the waits it was asked for. The write position and
 * current attribute are state in the kit, so tests set them before they write or clear. Results
 * are then read from the kit's Screen and fields, or from what the console recorded.
 */
#include "reader/screen/text_screen.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/headless/headless_console.h"
#include "platform/program_exit.h"

namespace reader {
namespace {

// Both members are built before the constructor body runs, so AttachScreen joins finished objects.
// The keys passed in are the ones the console will deliver, in order.
struct Fixture {
  platform::HeadlessConsole pc;
  Toolkit kit;
  explicit Fixture(std::vector<std::uint8_t> keys = {}) : pc(std::move(keys)) { AttachScreen(kit, pc); }
};

// Pair i in written belongs to character i of text, so a case can leave out only characters at the
// end, never one in the middle.
struct PutTextCase {
  const char* name;
  std::uint8_t col, row;
  std::string text;
  std::vector<std::pair<int, int>> written;  // (row, col) of each cell written, in order
  std::uint8_t write_col_after;
};

TEST(PutText, WritesByTheLinearAddressRule) {
  // The cell index is (row - 1) * 80 + (col - 1). Column 0 of row 2 gives 79, the last cell of row
  // 1, and row 0 gives a negative index, so nothing is written. From row 25, column 78 the index
  // is 1997, so three characters fit before the end at 2000. The column still advances for dropped
  // characters, to 83, and is kept in 8 bits: 250 + 10 = 260 becomes 4.
  const std::vector<PutTextCase> cases = {
      {"empty string", 10, 3, "", {}, 10},
      {"wraps into the next row",
       75,
       3,
       "ABCDEFGHIJ",
       {{3, 75}, {3, 76}, {3, 77}, {3, 78}, {3, 79}, {3, 80}, {4, 1}, {4, 2}, {4, 3}, {4, 4}},
       85},
      {"drops what falls past the last cell", 78, 25, "ABCDE", {{25, 78}, {25, 79}, {25, 80}}, 83},
      {"column 0 is column 80 of the row above", 0, 2, "A", {{1, 80}}, 1},
      {"row 0 lies before the screen", 5, 0, "AB", {}, 7},
      {"write column wraps modulo 256",
       250,
       1,
       "ABCDEFGHIJ",
       {{1, 250}, {1, 251}, {1, 252}, {1, 253}, {1, 254}, {1, 255}, {1, 256}, {1, 257}, {1, 258}, {1, 259}},
       4},
  };
  for (const auto& c : cases) {
    Fixture f;
    f.kit.CurrentAttr = 0x1E;
    SetWritePos(f.kit, c.col, c.row);
    PutText(f.kit, c.text);
    TextScreen expected{};
    for (std::size_t i = 0; i < c.written.size(); ++i) {
      Cell* cell = CellAt(expected, c.written[i].first, c.written[i].second);
      ASSERT_NE(cell, nullptr) << c.name;
      *cell = {static_cast<std::uint8_t>(c.text[i]), 0x1E};
    }
    // The whole screen is compared, so a stray write outside the listed cells fails as well.
    EXPECT_EQ(0, std::memcmp(expected.data(), f.kit.Screen.data(), sizeof expected)) << c.name;
    EXPECT_EQ(f.kit.WriteCol, c.write_col_after) << c.name;
    EXPECT_EQ(f.kit.WriteRow, c.row) << c.name;
  }
}

TEST(PutText, WritesEveryByteAsACharacter) {
  Fixture f;
  SetWritePos(f.kit, 1, 1);
  const std::uint8_t controls[] = {0, 7, 10, 13, 27, 255};
  // The length is passed explicitly, so the leading 0 does not end the text. Bytes such as 10 and
  // 13 must take up cells and not move the position.
  PutText(f.kit, controls, sizeof controls);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(f.kit.Screen[i].Char, controls[i]) << i;
}

TEST(Attributes, ForegroundAndBackgroundFollowThePcBits) {
  struct Case {
    std::uint8_t before;
    bool foreground;
    std::uint8_t color;
    std::uint8_t after;
  };
  // The foreground keeps only bits 4 to 6 of the old value: 0x9F leaves 0x10, and ORing 14 gives
  // 0x1E. The background keeps bit 7 and the low four bits, then ORs in the colour shifted left by
  // four: 0x0E with 9 gives 0x0E | 0x90 = 0x9E.
  const Case cases[] = {
      {0x9F, true, 14, 0x1E},    // blink cleared, background kept
      {0x8E, false, 1, 0x9E},    // blink kept
      {0x0E, false, 9, 0x9E},    // bit 3 of the colour lands in blink
      {0x00, true, 0x1F, 0x1F},  // a colour above 15 is ORed in whole
      {0xFF, false, 0, 0x8F},
  };
  for (const auto& c : cases) {
    Fixture f;
    f.kit.CurrentAttr = c.before;
    if (c.foreground) SetForeground(f.kit, c.color);
    else SetBackground(f.kit, c.color);
    EXPECT_EQ(f.kit.CurrentAttr, c.after)
        << std::hex << "before " << int(c.before) << " colour " << int(c.color) << (c.foreground ? " fg" : " bg");
  }
}

TEST(ClearScreen, FillsEveryCellWithBlanksAndKeepsThePosition) {
  Fixture f;
  f.kit.CurrentAttr = 0x07;
  SetWritePos(f.kit, 12, 7);
  ClearScreen(f.kit);
  for (const Cell& cell : f.kit.Screen) {
    ASSERT_EQ(cell.Char, 32);
    ASSERT_EQ(cell.Attr, 0x07);
  }
  EXPECT_EQ(f.kit.WriteCol, 12);
  EXPECT_EQ(f.kit.WriteRow, 7);
}

TEST(Cursor, HideAndShowSetTheBiosShapes) {
  Fixture f;
  HideCursor(f.kit);
  EXPECT_EQ(f.pc.cursor_shape(), 0x2020);
  ShowCursor(f.kit);
  EXPECT_EQ(f.pc.cursor_shape(), 0x0607);
}

TEST(Keys, KeyWaitingNeverConsumes) {
  Fixture f({'a'});
  EXPECT_TRUE(KeyWaiting(f.kit));
  EXPECT_TRUE(KeyWaiting(f.kit));
  EXPECT_EQ(ReadKeyRaw(f.kit), 'a');
}

TEST(Keys, AnExtendedKeyIsZeroThenItsScanCode) {
  Fixture f({0, 72});
  EXPECT_EQ(ReadKeyRaw(f.kit), 0);
  EXPECT_EQ(ReadKeyRaw(f.kit), 72);
}

TEST(Keys, CtrlCEndsThePollButIsAByteToReadKeyRaw) {
  // The poll and the raw read each get their own console, because the poll is expected to leave by
  // an exception.
  Fixture polled({3});
  try {
    KeyWaiting(polled.kit);
    FAIL() << "Ctrl-C in a poll must end the program";
  } catch (const platform::ProgramExit& exit) {
    EXPECT_EQ(exit.code, 255);
    EXPECT_TRUE(exit.report.empty());
  }
  Fixture read({3});
  EXPECT_EQ(ReadKeyRaw(read.kit), 3);
}

TEST(DelayMs, HandsTheWaitServiceMicrosecondsIn32Bits) {
  struct Case {
    std::int32_t ms;
    std::uint32_t us;
  };
  // The product is taken modulo 2 to the 32nd: 4294968 * 1000 is 4294968000, which leaves 704, and
  // -1 gives 4294967296 - 1000 = 4294966296. From 2147484 ms on, the product no longer fits a
  // signed 32-bit value.
  const Case cases[] = {{0, 0},         {15, 15000},      {3, 3000}, {2147483, 2147483000u}, {2147484, 2147484000u},
                        {4294968, 704}, {-1, 4294966296u}};
  for (const auto& c : cases) {
    Fixture f;
    DelayMs(f.kit, c.ms);
    // Even a delay of 0 must reach the wait service, exactly once.
    ASSERT_EQ(f.pc.waits().size(), 1u);
    EXPECT_EQ(f.pc.waits()[0], c.us) << "DelayMs(" << c.ms << ")";
  }
}

}  // namespace
}  // namespace reader
