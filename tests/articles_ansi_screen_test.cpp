/*
 * Drives the ANSI screen functions on a text screen in memory and checks the cells and the cursor
 * they leave behind. A table holds one action per case, and each case runs on a freshly marked
 * screen, so none sees what another wrote. Separate tests cover the scroll at the bottom row, the
 * full clear and positions off the screen. The cursor and colour sit in the AnsiScreen object
 * while the cells sit in the TextScreen it points at, so a test can look at both after the calls.
 */
#include "reader/articles/ansi_screen.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace reader {
namespace {

struct Expect {
  int row, col;
  std::uint8_t ch, attr;
};

struct ScreenCase {
  const char* name;
  // Held in bytes so that a case can start or end off the 80 by 25 screen, such as at column 255.
  std::uint8_t row, col;  // the cursor before
  std::function<void(AnsiScreen&)> act;
  std::vector<Expect> cells;  // cells to check afterwards
  std::uint8_t end_row, end_col;
};

// Every cell starts as ('.', 0x70) so a write, a blank and a zero all show.
TextScreen Marked() {
  TextScreen screen;
  screen.fill({'.', 0x70});
  return screen;
}

void PutString(AnsiScreen& ansi, const std::string& text) {
  // The cast keeps codes above 127 positive where char is signed.
  for (char c : text) PutChar(ansi, static_cast<std::uint8_t>(c));
}

TEST(AnsiScreen, WritesMovesAndWrapsByTheAddressRule) {
  // The lambdas below capture this string by reference, so it has to outlive the table.
  const std::string eighty(80, 'x');
  const std::vector<ScreenCase> cases = {
      {"80 characters fill a row, the cursor stands on the next",
       5,
       1,
       [&](AnsiScreen& a) { PutString(a, eighty); },
       {{5, 1, 'x', 0x1F}, {5, 80, 'x', 0x1F}, {6, 1, '.', 0x70}},
       6,
       1},
      {"the 81st character lands at column 1 of the next row",
       5,
       1,
       [&](AnsiScreen& a) { PutString(a, eighty + "y"); },
       {{6, 1, 'y', 0x1F}},
       6,
       2},
      {"a character at column 85 lands in column 80",
       10,
       85,
       [](AnsiScreen& a) { PutChar(a, 'z'); },
       {{10, 80, 'z', 0x1F}, {11, 1, '.', 0x70}},
       11,
       1},
      {"column 0 of row 7 is column 80 of row 6",
       7,
       0,
       [](AnsiScreen& a) { PutChar(a, 'z'); },
       {{6, 80, 'z', 0x1F}},
       7,
       1},
      {"backspace blanks the cell under the cursor and stays",
       3,
       10,
       [](AnsiScreen& a) {
         // From column 10, "ab" fills 10 and 11 and leaves the cursor on 12. The backspace blanks
         // 12, not the 'b' at 11, and stays there, so 'c' lands on 12 and the cursor ends on 13.
         PutString(a, "ab");
         PutChar(a, kAnsiBackspace);
         PutChar(a, 'c');
       },
       {{3, 10, 'a', 0x1F}, {3, 11, 'b', 0x1F}, {3, 12, 'c', 0x1F}},
       3,
       13},
      {"backspace alone", 3, 10, [](AnsiScreen& a) { PutChar(a, kAnsiBackspace); }, {{3, 10, ' ', 0x1F}}, 3, 10},
      {"down by 1 keeps the column", 3, 40, [](AnsiScreen& a) { CursorDown(a, 1); }, {}, 4, 40},
      {"down past row 25 scrolls once and goes to column 1",
       24,
       40,
       [](AnsiScreen& a) { CursorDown(a, 5); },
       {{25, 1, ' ', 0x07}},
       25,
       1},
      {"new line on row 25 scrolls", 25, 9, [](AnsiScreen& a) { NewLine(a); }, {{25, 80, ' ', 0x07}}, 25, 1},
      {"new line elsewhere", 12, 9, [](AnsiScreen& a) { NewLine(a); }, {}, 13, 1},
      {"clear to end of line from column 1",
       4,
       1,
       [](AnsiScreen& a) { ClearToEol(a); },
       {{4, 1, ' ', 0x1F}, {4, 80, ' ', 0x1F}, {5, 1, '.', 0x70}, {3, 80, '.', 0x70}},
       4,
       1},
      {"clear to end of line at column 80",
       4,
       80,
       [](AnsiScreen& a) { ClearToEol(a); },
       {{4, 79, '.', 0x70}, {4, 80, ' ', 0x1F}, {5, 1, '.', 0x70}},
       4,
       80},
      {"clear to end of line past column 80 does nothing",
       4,
       81,
       [](AnsiScreen& a) { ClearToEol(a); },
       {{5, 1, '.', 0x70}},
       4,
       81},
      {"left by 3 at column 2 wraps to 255", 9, 2, [](AnsiScreen& a) { CursorLeft(a, 3); }, {}, 9, 255},
      {"a count of 0 moves nothing",
       9,
       9,
       [](AnsiScreen& a) {
         CursorUp(a, 0);
         CursorDown(a, 0);
         CursorLeft(a, 0);
         CursorRight(a, 0);
       },
       {},
       9,
       9},
      {"up and right run off the screen unclamped",
       2,
       79,
       [](AnsiScreen& a) {
         // The cursor is a byte: 2 - 3 wraps to row 255, while 79 + 5 gives column 84 with no
         // clamp at 80.
         CursorUp(a, 3);
         CursorRight(a, 5);
       },
       {},
       255,
       84},
      {"move to takes the column first", 1, 1, [](AnsiScreen& a) { MoveTo(a, 30, 12); }, {}, 12, 30},
  };
  for (const auto& c : cases) {
    TextScreen screen = Marked();
    // The colour 0x1F differs from the marked 0x70, so a cell's attribute tells whether the action
    // wrote it.
    AnsiScreen ansi{&screen, c.row, c.col, 0x1F};
    c.act(ansi);
    for (const auto& e : c.cells) {
      const Cell& cell = *CellAt(screen, e.row, e.col);
      EXPECT_EQ(cell.Char, e.ch) << c.name << " at " << e.row << "," << e.col;
      EXPECT_EQ(cell.Attr, e.attr) << c.name << " at " << e.row << "," << e.col;
    }
    EXPECT_EQ(ansi.Row, c.end_row) << c.name;
    EXPECT_EQ(ansi.Column, c.end_col) << c.name;
  }
}

TEST(AnsiScreen, TheLastCellOfRow25ScrollsInsteadOfBeingWritten) {
  TextScreen screen = Marked();
  AnsiScreen ansi{&screen, 25, 1, 0x1F};
  // The 79 letters fill columns 1 to 79 of row 25. The "b" is due at column 80, which scrolls
  // first, so it lands at row 25, column 1 instead.
  PutString(ansi, std::string(79, 'a') + "b");
  // The first 79 went up with the scroll; the 80th starts the new bottom row.
  EXPECT_EQ(CellAt(screen, 24, 1)->Char, 'a');
  EXPECT_EQ(CellAt(screen, 24, 79)->Char, 'a');
  EXPECT_EQ(CellAt(screen, 24, 80)->Char, '.');  // kept what it held
  EXPECT_EQ(CellAt(screen, 25, 1)->Char, 'b');
  EXPECT_EQ(CellAt(screen, 25, 2)->Char, ' ');
  // The fresh bottom row takes the scroll's own fill colour, not the cursor's 0x1F.
  EXPECT_EQ(CellAt(screen, 25, 2)->Attr, kScrollFillAttr);
  EXPECT_EQ(ansi.Row, 25);
  EXPECT_EQ(ansi.Column, 2);
}

TEST(AnsiScreen, ScrollMovesEveryRowUpAndBlanksTheBottomInGrey) {
  TextScreen screen;
  // Gives each row its own letter, 'A' on row 1 up to 'Y' on row 25, so a row that moved can be
  // told by its text.
  for (int i = 0; i < kScreenCells; ++i) screen[i] = {static_cast<std::uint8_t>('A' + i / 80), 0x1F};
  AnsiScreen ansi{&screen, 3, 3, 0x4E};
  ScrollUp(ansi);
  EXPECT_EQ(CellAt(screen, 1, 1)->Char, 'B');
  EXPECT_EQ(CellAt(screen, 24, 80)->Char, 'A' + 24);
  for (int col = 1; col <= 80; ++col) {
    EXPECT_EQ(CellAt(screen, 25, col)->Char, ' ');
    EXPECT_EQ(CellAt(screen, 25, col)->Attr, 0x07);
  }
  EXPECT_EQ(ansi.Row, 25);
  EXPECT_EQ(ansi.Column, 1);
  // The grey fill is used for the blank row alone; the current colour survives the scroll.
  EXPECT_EQ(ansi.Attr, 0x4E);
}

TEST(AnsiScreen, ClearAllZeroesEveryByteAndHomesTheCursor) {
  TextScreen screen = Marked();
  AnsiScreen ansi{&screen, 17, 44, 0x1F};
  ClearAll(ansi);
  for (const Cell& cell : screen) {
    // The clear leaves code 0, not a space, and attribute 0 even though the current colour is
    // 0x1F.
    ASSERT_EQ(cell.Char, 0);
    ASSERT_EQ(cell.Attr, 0);
  }
  EXPECT_EQ(ansi.Row, 1);
  EXPECT_EQ(ansi.Column, 1);
  EXPECT_EQ(ansi.Attr, 0x1F);
}

// Writes off the screen land nowhere: the screen is embedded between two
// guard areas that must stay untouched.
TEST(AnsiScreen, AWriteOutsideTheScreenTouchesNothing) {
  // Members lie in memory in the order they are declared, so a write just before or just after the
  // screen falls into a guard area.
  struct Guarded {
    std::array<Cell, 200> before;
    TextScreen screen;
    std::array<Cell, 200> after;
  };
  // By the address rule, row 0 column 1 is cell -80 and row 1 column 0 is cell -1, both in the
  // front guard. Row 26 column 1 is cell 2000, the first one past the screen.
  const std::vector<std::pair<std::uint8_t, std::uint8_t>> positions = {{0, 1},  {0, 80},    {1, 0},  {25, 81},
                                                                        {26, 1}, {255, 255}, {200, 3}};
  for (const auto& [row, col] : positions) {
    Guarded g;
    g.before.fill({'g', 0x11});
    g.after.fill({'g', 0x11});
    g.screen.fill({'.', 0x70});
    const Guarded start = g;
    AnsiScreen ansi{&g.screen, row, col, 0x1F};
    PutChar(ansi, kAnsiBackspace);
    ClearToEol(ansi);
    // A second cursor starts at the same position, so the character is tried there whatever the
    // two calls above did to the first one.
    AnsiScreen again{&g.screen, row, col, 0x1F};
    if (row != 25 || col != 81) PutChar(again, 'z');  // row 25, col 81 scrolls first: a legal write
    for (std::size_t i = 0; i < g.before.size(); ++i) {
      ASSERT_EQ(g.before[i].Char, start.before[i].Char) << int(row) << "," << int(col);
      ASSERT_EQ(g.after[i].Char, start.after[i].Char) << int(row) << "," << int(col);
    }
  }
}

}  // namespace
}  // namespace reader
