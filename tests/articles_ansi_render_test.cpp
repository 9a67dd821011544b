#include "reader/articles/ansi_render.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace reader {
namespace {

struct Expect {
  int row, col;
  std::uint8_t ch, attr;
};

struct RenderCase {
  std::string page;
  std::vector<Expect> cells;
  int row, col;  // the cursor afterwards
  std::uint8_t attr;
};

std::string Printable(const std::string& page) {
  std::string out;
  for (unsigned char c : page) {
    if (c == 27) {
      out += "ESC";
    } else if (c < 32 || c >= 127) {
      out += "<" + std::to_string(c) + ">";
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

AnsiRendering Render(TextScreen& screen, const std::string& page) {
  AnsiRendering rendering;
  RenderAnsi(rendering, screen, reinterpret_cast<const std::uint8_t*>(page.data()),
             static_cast<std::uint16_t>(page.size()));
  return rendering;
}

void Check(const std::vector<RenderCase>& cases) {
  for (const auto& c : cases) {
    TextScreen screen;
    screen.fill({'.', 0x70});
    const AnsiRendering r = Render(screen, c.page);
    const std::string name = Printable(c.page);
    for (const auto& e : c.cells) {
      const Cell& cell = *CellAt(screen, e.row, e.col);
      EXPECT_EQ(cell.Char, e.ch) << name << " at " << e.row << "," << e.col;
      EXPECT_EQ(cell.Attr, e.attr) << name << " at " << e.row << "," << e.col;
    }
    EXPECT_EQ(r.Ansi.Row, c.row) << name;
    EXPECT_EQ(r.Ansi.Column, c.col) << name;
    EXPECT_EQ(r.Ansi.Attr, c.attr) << name;
  }
}

const std::string E = "\x1b";

TEST(RenderAnsi, StartsOnAZeroedScreenInGrey) {
  Check({
      {"", {{1, 1, 0, 0}, {25, 80, 0, 0}}, 1, 1, 0x07},
      {"Hi", {{1, 1, 'H', 0x07}, {1, 2, 'i', 0x07}, {1, 3, 0, 0}}, 1, 3, 0x07},
  });
}

TEST(RenderAnsi, ControlBytes) {
  Check({
      {"a\r\nb", {{1, 1, 'a', 7}, {2, 1, 'b', 7}}, 2, 2, 0x07},
      {"a\nb", {{1, 1, 'a', 7}, {1, 2, 'b', 7}}, 1, 3, 0x07},
      {"a\rb", {{2, 1, 'b', 7}}, 2, 2, 0x07},
      {"ab\bc", {{1, 1, 'a', 7}, {1, 2, 'b', 7}, {1, 3, 'c', 7}}, 1, 4, 0x07},
      {"a\tb\x1a"
       "c\x0c\x01\x07",
       {{1, 1, 'a', 7}, {1, 2, 'b', 7}, {1, 3, 'c', 7}},
       1,
       4,
       0x07},
      // The PC's pictures 28-31 and 127 up are characters.
      {"\x1c\x7f\xdb", {{1, 1, 0x1c, 7}, {1, 2, 0x7f, 7}, {1, 3, 0xdb, 7}}, 1, 4, 0x07},
      // A carriage return inside a sequence acts, and the sequence goes on.
      {E + "[1;3\r1mx", {{2, 1, 'x', 0x0C}}, 2, 2, 0x0C},
      {E + "[5\x1a"
           "Ax",
       {},
       252,
       2,
       0x07},
  });
}

TEST(RenderAnsi, CursorFinals) {
  const std::string to_10_40 = E + "[10;40H";
  Check({
      {E + "[H", {}, 1, 1, 7},
      {E + "[5H", {}, 5, 1, 7},
      {E + "[5;10H", {}, 5, 10, 7},
      {E + "[5;10f", {}, 5, 10, 7},
      {E + "[7H" + E + "[;10H", {}, 7, 10, 7},
      // Column 0 places the next character in column 80 of the row above.
      {E + "[5;Hz", {{4, 80, 'z', 7}}, 5, 1, 7},
      {E + "[0;0H", {}, 0, 0, 7},
      {to_10_40 + E + "[A", {}, 9, 40, 7},
      {to_10_40 + E + "[0A", {}, 9, 40, 7},
      {to_10_40 + E + "[-2A", {}, 9, 40, 7},
      {to_10_40 + E + "[3A", {}, 7, 40, 7},
      {to_10_40 + E + "[3B", {}, 13, 40, 7},
      {to_10_40 + E + "[B", {}, 11, 40, 7},
      {to_10_40 + E + "[30B", {}, 25, 1, 7},
      {to_10_40 + E + "[C", {}, 10, 41, 7},
      {to_10_40 + E + "[256C", {}, 10, 40, 7},
      {to_10_40 + E + "[4D", {}, 10, 36, 7},
      {to_10_40 + E + "[254D", {}, 10, 42, 7},
      {to_10_40 + E + "[255D", {}, 10, 39, 7},
      {to_10_40 + E + "[1000D", {}, 10, 39, 7},
      {to_10_40 + E + "[ 5A", {}, 5, 40, 7},
      {to_10_40 + E + "[5 A", {}, 9, 40, 7},
      {to_10_40 + E + "[$10A", {}, 10 - 16 + 256, 40, 7},
      {to_10_40 + E + "[sab" + E + "[u", {{10, 40, 'a', 7}}, 10, 40, 7},
      {to_10_40 + E + "[u", {}, 1, 1, 7},
      // Only these cases act; the others just end the sequence.
      {to_10_40 + E + "[3a" + E + "[3h" + E + "[3S" + E + "[3F", {}, 10, 40, 7},
  });
}

TEST(RenderAnsi, ClearingFinals) {
  const std::string filled = E + "[44mxyz" + E + "[3;5H";
  Check({
      {filled + E + "[2J", {{1, 1, 0, 0}, {1, 2, 0, 0}}, 1, 1, 0x17},
      {filled + E + "[J", {{1, 1, 0, 0}}, 1, 1, 0x17},
      {filled + E + "[1J", {{1, 1, 0, 0}}, 1, 1, 0x17},
      {filled + E + "[K",
       {{3, 4, 0, 0}, {3, 5, ' ', 0x17}, {3, 80, ' ', 0x17}, {4, 1, 0, 0}, {1, 1, 'x', 0x17}},
       3,
       5,
       0x17},
      {filled + E + "[1K", {{3, 4, 0, 0}, {3, 5, ' ', 0x17}, {3, 80, ' ', 0x17}}, 3, 5, 0x17},
  });
}

TEST(RenderAnsi, Rendition) {
  Check({
      {E + "[m", {}, 1, 1, 0x07},
      {E + "[1;31m", {}, 1, 1, 0x0C},
      {E + "[1mab" + E + "[32mc", {{1, 1, 'a', 0x0F}, {1, 3, 'c', 0x0A}}, 1, 4, 0x0A},
      {E + "[0;1;33;44m", {}, 1, 1, 0x1E},
      {E + "[5;44m", {}, 1, 1, 0x97},
      {E + "[1;5;37;41m" + E + "[m", {}, 1, 1, 0x07},
      {E + "[1;5;37;41m" + E + "[0m", {}, 1, 1, 0x07},
      {E + "[31m" + E + "[7m" + E + "[4m" + E + "[22;39;49m", {}, 1, 1, 0x04},
      // ANSI order red, green, yellow, blue, magenta, cyan: the PC's is blue first.
      {E + "[30;47m", {}, 1, 1, 0x70},
      {E + "[34;42m", {}, 1, 1, 0x21},
      {E + "[35;43m", {}, 1, 1, 0x65},
      {E + "[36;40m", {}, 1, 1, 0x03},
      {E + "[38;48m", {}, 1, 1, 0x07},
  });
}

TEST(RenderAnsi, FullRowsAndTheBottomRow) {
  const std::string row(80, 'r');
  Check({
      // A full row hands on to the next; a CR after it leaves an empty row.
      {row + "\r\nx", {{1, 80, 'r', 7}, {2, 1, 0, 0}, {3, 1, 'x', 7}}, 3, 2, 7},
      {row + "x", {{1, 80, 'r', 7}, {2, 1, 'x', 7}}, 2, 2, 7},
      // Column 80 of row 25 is never written: the 80th character scrolls.
      {E + "[25;1H" + std::string(79, 'b') + "E",
       {{24, 1, 'b', 7}, {24, 79, 'b', 7}, {24, 80, 0, 0}, {25, 1, 'E', 7}, {25, 2, ' ', 7}, {1, 1, 0, 0}},
       25,
       2,
       7},
      {E + "[25;80Hz", {{24, 80, 0, 0}, {25, 1, 'z', 7}}, 25, 2, 7},
      // Backspace can blank that cell; the next character still scrolls.
      {E + "[25;80H\b", {{25, 80, ' ', 7}}, 25, 80, 7},
      {E + "[25;80H\bq", {{24, 80, ' ', 7}, {25, 1, 'q', 7}}, 25, 2, 7},
      {"top" + E + "[25;1H\r", {{24, 1, 0, 0}, {25, 1, ' ', 7}}, 25, 1, 7},
  });
}

TEST(RenderAnsi, EscapeStates) {
  Check({
      // ESC and a byte other than "[" drops both.
      {E + "(Bx", {{1, 1, 'B', 7}, {1, 2, 'x', 7}}, 1, 3, 7},
      {E + E + "[1mx", {{1, 1, 'x', 0x0F}}, 1, 2, 0x0F},
      // ESC [ inside a sequence restarts it with empty parameters.
      {E + "[31;" + E + "[1mx", {{1, 1, 'x', 0x0F}}, 1, 2, 0x0F},
      // ESC and another byte inside a sequence drops that byte only.
      {E + "[1" + E + "(;31mx", {{1, 1, 'x', 0x0C}}, 1, 2, 0x0C},
      {E + "[?7hx", {{1, 1, 'x', 7}}, 1, 2, 7},
      // Control bytes between ESC and "[" keep the escape state.
      {E + "\n[1mx", {{1, 1, 'x', 0x0F}}, 1, 2, 0x0F},
  });
}

TEST(RenderAnsi, ParameterLimits) {
  std::string fifteen_semicolons = E + "[";
  for (int i = 0; i < 14; ++i) fifteen_semicolons += "0;";
  Check({
      // The 15th parameter still counts; a 16th and later are dropped.
      {fifteen_semicolons + "31mx", {{1, 1, 'x', 0x04}}, 1, 2, 0x04},
      {fifteen_semicolons + "0;31;1mx", {{1, 1, 'x', 0x07}}, 1, 2, 0x07},
      // Sixteen characters: the 16th is dropped, leaving fifteen zeros.
      {E + "[0000000000000001mx", {{1, 1, 'x', 0x07}}, 1, 2, 0x07},
      {E + "[000000000000001mx", {{1, 1, 'x', 0x0F}}, 1, 2, 0x0F},
  });
  // A long sequence writes nothing past the fifteen texts.
  TextScreen screen;
  const AnsiRendering r = Render(screen, E + "[" + std::string(300, '7') + std::string(40, ';') + "9");
  EXPECT_TRUE(r.InSequence);
  EXPECT_EQ(r.ParamCount, kMaxParams);
  EXPECT_EQ(r.Params[0].Length, kMaxParamChars);
  EXPECT_EQ(r.Params[14].Length, 0);
  // The largest count ends inside a sequence and inside text alike.
  for (const std::string& tail : {std::string(65533, '7'), std::string("m") + std::string(65532, 'x')}) {
    const std::string page = E + "[" + tail;
    ASSERT_EQ(page.size(), 65535u);
    TextScreen big;
    const AnsiRendering end = Render(big, page);
    EXPECT_EQ(end.InSequence, tail[0] == '7');
  }
}

TEST(ParamValue, ReadsSignsHexSpacesAndRefusesTheRest) {
  const std::vector<std::pair<std::string, std::int16_t>> cases = {
      {"", 0},
      {"7", 7},
      {"  12", 12},
      {"   ", 0},
      {"+5", 5},
      {"-2", -2},
      {"$10", 16},
      {"$ff", 255},
      {"-$10", -16},
      {"12 ", 0},
      {"1 2", 0},
      {"-", 0},
      {"+", 0},
      {"$", 0},
      {"-$", 0},
      {"?7", 0},
      {"7=", 0},
      {"--1", 0},
      {"$-1", 0},
      {"32767", 32767},
      {"32768", -32768},
      {"65536", 0},
      {"65537", 1},
      {"2147483647", -1},
      {"2147483648", 0},
      {"$FFFFFFFF", -1},
      {"$100000000", 0},
      {"-65535", 1},
      {"000000000000256", 256},
  };
  for (const auto& [text, value] : cases) {
    EXPECT_EQ(ParamValue(MakeCounted<kMaxParamChars>(text)), value) << "\"" << text << "\"";
  }
}

}  // namespace
}  // namespace reader
