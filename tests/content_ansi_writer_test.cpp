// The ANSI writer, checked by playing its bytes through a small model of
// the page interpreter written here: the cells must come out as the art
// shows them, the page must never scroll, and the bytes must stay few.
#include "tools/ansi_writer.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace tools {
namespace {

constexpr int kCells = kArtColumns * kArtRows;

// What the interpreter does with the few things the writer sends: text,
// CR, backspace, and ESC [ digits ; ... with the finals A B C D H K m.
struct ModelPage {
  // Cells begin as zero, which is also what FirstWrongCell expects of undrawn cells, so a cell the
  // writer skips is right without costing a byte.
  std::array<std::uint8_t, kCells> ch{};
  std::array<std::uint8_t, kCells> attr{};
  int row = 1;
  int column = 1;
  bool bold = false;
  bool blink = false;
  int fg = 7;
  int bg = 0;
  int scrolls = 0;
  std::string fault;  // a byte the writer should never send
};

// Moves each row up one, blanks the bottom row in 0x07 and leaves the cursor at its start. The
// count is kept because the final cells alone need not reveal that a scroll took place.
void Scroll(ModelPage& m) {
  for (int i = 0; i + kArtColumns < kCells; ++i) {
    m.ch[i] = m.ch[i + kArtColumns];
    m.attr[i] = m.attr[i + kArtColumns];
  }
  for (int i = kCells - kArtColumns; i < kCells; ++i) m.ch[i] = 32, m.attr[i] = 0x07;
  m.row = 25;
  m.column = 1;
  ++m.scrolls;
}

// The two numberings swap the red and blue bits, so ANSI 4 is PC 1. For example, background 4,
// foreground 7 and bold give 1 * 16 + 7 + 8 = 0x1F.
std::uint8_t ModelAttr(const ModelPage& m) {
  static constexpr int kAnsiToPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return static_cast<std::uint8_t>(kAnsiToPc[m.bg] * 16 + kAnsiToPc[m.fg] + (m.bold ? 8 : 0) + (m.blink ? 0x80 : 0));
}

void Store(ModelPage& m, std::uint8_t ch) {
  // Column 0 is meaningful here: it lands on the last cell of the row above, which the wrap in
  // Play depends on. Only an index outside the whole screen is a fault.
  const int i = (m.row - 1) * kArtColumns + (m.column - 1);
  if (i < 0 || i >= kCells) {
    m.fault = "write off the screen";
    return;
  }
  m.ch[i] = ch;
  m.attr[i] = ModelAttr(m);
}

// Runs the bytes from a fresh page and stops at the first fault, so the message names the earliest
// problem and the cells are as they stood then.
ModelPage Play(const std::vector<std::uint8_t>& bytes) {
  ModelPage m;
  for (std::size_t k = 0; k < bytes.size() && m.fault.empty(); ++k) {
    const std::uint8_t b = bytes[k];
    if (b == 13) {
      // CR alone both moves down a row and returns to column 1; there is no separate line feed.
      // From row 25 it scrolls.
      if (++m.row > 25) Scroll(m);
      m.column = 1;
    } else if (b == 8) {
      // Backspace stores a blank at the cursor and does not move it. That can fill row 25, column
      // 80, where a printed character would scroll.
      Store(m, 32);
    } else if (b < 27) {
      m.fault = "control byte " + std::to_string(b);
    } else if (b == 27) {
      if (++k >= bytes.size() || bytes[k] != '[') {
        m.fault = "ESC without [";
        break;
      }
      // The list starts with one empty parameter, so a bare ESC [ m still has one to read, as 0,
      // and resets the colours.
      std::vector<std::string> params(1);
      while (++k < bytes.size() && !std::isalpha(bytes[k])) {
        if (bytes[k] == ';') params.emplace_back();
        else if (std::isdigit(bytes[k])) params.back() += static_cast<char>(bytes[k]);
        else m.fault = "odd parameter byte";
      }
      if (k >= bytes.size()) {
        m.fault = "unfinished sequence";
        break;
      }
      // A missing or empty parameter reads as 0. Only digits were collected, so the conversion
      // always has a number to parse.
      auto value = [&](std::size_t n) { return n < params.size() && !params[n].empty() ? std::stoi(params[n]) : 0; };
      // Cursor moves go at least one step, so a count left out or given as 0 means 1.
      const int n = value(0) > 0 ? value(0) : 1;
      switch (bytes[k]) {
        case 'A':
          m.row -= n;
          break;
        case 'B':
          m.row += n;
          if (m.row > 25) Scroll(m);
          break;
        case 'C':
          m.column += n;
          break;
        case 'D':
          m.column -= n;
          break;
        case 'H':
          // With one parameter the column goes back to 1. With two, an empty row keeps the current
          // one, so ESC [ ; 5 H moves only along the row.
          if (params.size() == 1) m.row = params[0].empty() ? 1 : value(0), m.column = 1;
          else m.row = params[0].empty() ? m.row : value(0), m.column = value(1);
          break;
        case 'K':
          // Erases from the cursor through column 80 in the current attribute without moving the
          // cursor, so a coloured row end takes three bytes, and the bottom row can be finished
          // without a scroll.
          for (int c = m.column; c <= 80; ++c) {
            m.ch[(m.row - 1) * 80 + c - 1] = 32;
            m.attr[(m.row - 1) * 80 + c - 1] = ModelAttr(m);
          }
          break;
        case 'm':
          // Parameters apply from left to right, so in ESC [ ; 32 m the empty one resets first and
          // the green then holds. The other order would lose the colour.
          for (std::size_t p = 0; p < params.size(); ++p) {
            const int v = value(p);
            if (v == 0) m.bold = m.blink = false, m.fg = 7, m.bg = 0;
            else if (v == 1) m.bold = true;
            else if (v == 5) m.blink = true;
            else if (v >= 30 && v <= 37) m.fg = v - 30;
            else if (v >= 40 && v <= 47) m.bg = v - 40;
            else m.fault = "SGR " + std::to_string(v);
          }
          break;
        default:
          m.fault = std::string("final ") + static_cast<char>(bytes[k]);
      }
    } else {
      // The row advances before the character for column 80 is stored. From row 1, the row becomes
      // 2 and the column 0, so the index is 80 + 0 - 1 = 79, the last cell of row 1, and the
      // cursor ends at row 2, column 1. From row 25 the same step scrolls, which is why the writer
      // must not print there.
      if (m.column >= 80) {
        if (++m.row > 25) Scroll(m);
        m.column = 0;
      }
      Store(m, b);
      ++m.column;
    }
  }
  return m;
}

// These three codes show no ink, so they are interchangeable when cells are compared.
bool IsBlank(std::uint8_t ch) { return ch == 0 || ch == 32 || ch == 255; }

// The first cell that shows differently from the art, as "row,col", or "".
std::string FirstWrongCell(const Art& art, const ModelPage& m) {
  for (int i = 0; i < kCells; ++i) {
    const ArtCell& cell = art.cells[i];
    const std::uint8_t want_ch = cell.drawn ? cell.ch : 0;
    const std::uint8_t want_attr = cell.drawn ? cell.attr : 0;
    // Where both cells are blank, only the high half of the attribute is compared, so 0x07 and
    // 0x00 match but 0x1F and 0x07 do not. Any other cell must agree in character and full
    // attribute.
    const bool same = IsBlank(want_ch) && IsBlank(m.ch[i]) ? (want_attr & 0xF0) == (m.attr[i] & 0xF0)
                                                           : want_ch == m.ch[i] && want_attr == m.attr[i];
    if (!same) return std::to_string(i / 80 + 1) + "," + std::to_string(i % 80 + 1);
  }
  return "";
}

Art ParseOrDie(const std::string& source) {
  ArtError error;
  auto art = ParseArt(source, &error);
  EXPECT_TRUE(art) << "line " << error.line << ": " << error.message;
  // A parse failure is recorded but does not stop the test; the caller goes on with an empty Art.
  return art ? *art : Art{};
}

// Puts the row after the given number of empty ones, so Rows(24, ...) writes on row 25.
std::string Rows(int blank_rows, const std::string& row) { return std::string(blank_rows, '\n') + row + "\n"; }

struct PageCase {
  const char* name;
  std::string palette;
  std::string chars;
  std::string colors;
  std::size_t most_bytes;  // what a compact writer needs at most
};

TEST(AnsiWriter, PagesComeOutAsDrawnWithoutScrollingAndCompact) {
  const std::string full_row(80, 'X');
  const std::string blue_row(80, 'b');
  std::string blue_screen_chars, blue_screen_colors;
  for (int r = 1; r <= 25; ++r) {
    // Row 12 holds 30 blanks and 15 letters, and its colours are 30 + 15 + 35 = 80 columns wide,
    // so the blue also runs past the text to the right edge.
    blue_screen_chars += r == 12 ? std::string(30, ' ') + "CENTRED ON BLUE\n" : "\n";
    blue_screen_colors +=
        r == 12 ? std::string(30, 'b') + std::string(15, 'y') + std::string(35, 'b') + "\n" : blue_row + "\n";
  }
  const std::vector<PageCase> cases = {
      {"one character at home needs no moves", "g = 07\n", "A\n", "g\n", 1},
      {"a far cell is reached with one cursor position", "g = 07\n", Rows(2, "    X"), Rows(2, "    g"), 7},
      {"a full row hands on to the next without a CR", "g = 07\n", full_row + "\nY\n", std::string(80, 'g') + "\ng\n",
       81},
      {"the bottom row is filled to column 80 without scrolling", "b = 1F\n", Rows(24, "BOTTOM"), Rows(24, blue_row),
       30},
      {"the bottom row's text ends at 79 and its last cell is a blank", "y = 1E\n", Rows(24, std::string(79, '#')),
       Rows(24, std::string(80, 'y')), 110},
      {"undrawn cells inside a coloured row stay zero", "r = 4F\n", "RED    RED\n", "rrr    rrr\n", 20},
      {"bold and blink are dropped by a reset", "a = 8E\nb = 07\nc = 0C\n", "BLINKY plain BOLD\n",
       "aaaaaa bbbbb cccc\n", 40},
      {"a blue screen is erased row by row, not spelled out", "b = 1F\ny = 1E\n", blue_screen_chars, blue_screen_colors,
       25 * 8 + 40},
      {"blanks on black cost nothing", "g = 07\nw = 00\n", "   \n", "ggg\nwww\n", 0},
  };
  for (const PageCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Art art = ParseOrDie("[palette]\n" + c.palette + "[chars]\n" + c.chars + "[colors]\n" + c.colors);
    AnsiWriteError error;
    const auto bytes = WriteAnsiPage(art, &error);
    ASSERT_TRUE(bytes) << error.message;
    const ModelPage page = Play(*bytes);
    EXPECT_EQ(page.fault, "");
    EXPECT_EQ(page.scrolls, 0);
    EXPECT_EQ(FirstWrongCell(art, page), "");
    // The limits are upper bounds with some slack in most cases, but a few are tight: the far cell
    // needs six bytes for ESC [ 3 ; 5 H and one for the character, 7 in all.
    EXPECT_LE(bytes->size(), c.most_bytes);
  }
}

TEST(AnsiWriter, PicksTheShorterOfAChangeAndAReset) {
  struct Case {
    const char* name;
    std::string palette, chars, colors;
    std::string bytes;
  };
  // Here the bytes are compared exactly, so a different but equally correct encoding fails too.
  // The page starts in 0x07, which is why the first case sends its first letter with no colour
  // change.
  const std::vector<Case> cases = {
      {"only the foreground changes", "a = 07\nb = 02\n", "ab\n", "ab\n", "a\x1b[32mb"},
      {"bright to dim needs a reset, and 7 on 0 is the reset alone", "a = 0F\nb = 07\n", "ab\n", "ab\n",
       "\x1b[1ma\x1b[mb"},
      {"an empty first parameter resets before the next", "a = 0F\nb = 02\n", "ab\n", "ab\n", "\x1b[1ma\x1b[;32mb"},
      {"a blank keeps whatever foreground stands", "a = 0C\nb = 1C\n", "a \n", "ab\n", "\x1b[1;31ma\x1b[44m "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Art art = ParseOrDie("[palette]\n" + c.palette + "[chars]\n" + c.chars + "[colors]\n" + c.colors);
    const auto bytes = WriteAnsiPage(art, nullptr);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), c.bytes);
  }
}

TEST(AnsiWriter, RefusesCellsThePageCannotHold) {
  struct Case {
    const char* name;
    std::string chars, colors;
    int row, column;
  };
  const std::vector<Case> cases = {
      {"a character at row 25, column 80 would scroll", std::string(24, '\n') + std::string(79, ' ') + "X\n",
       std::string(24, '\n') + std::string(80, 'g') + "\n", 25, 80},
      {"a smiley is a control code to the page", "  \u263A\n", "ggg\n", 1, 3},
      {"the left arrow is ESC", "\u2190\n", "g\n", 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The art itself must parse, so that a refusal below comes from the writer and not from the
    // source. The reported row and column count from 1.
    const Art art = ParseOrDie("[palette]\ng = 07\n[chars]\n" + c.chars + "[colors]\n" + c.colors);
    AnsiWriteError error;
    EXPECT_FALSE(WriteAnsiPage(art, &error));
    EXPECT_EQ(error.row, c.row);
    EXPECT_EQ(error.column, c.column);
    EXPECT_FALSE(error.message.empty());
  }
}

// The tool refuses, naming the page, what does not fit, and writes nothing.
TEST(Art2Ansi, WritesAPageThatFitsAndRefusesOneThatDoesNot) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::current_path() / "art2ansi_test";
  fs::create_directories(dir);
  const fs::path art = dir / "page.art";
  const std::string source = "[palette]\nb = 1F\n[chars]\n" + std::string(24, '\n') + "BOTTOM LINE\n[colors]\n" +
                             std::string(24, '\n') + std::string(80, 'b') + "\n";
  // The temporary stream closes at the end of this statement, so the page is fully on disk before
  // the tool reads it.
  std::ofstream(art) << source;
  // The expected bytes come from calling the writer directly on the same source, and their count
  // sets the limits of the first two cases, one exact and one a byte short.
  const std::vector<std::uint8_t> expected = *WriteAnsiPage(ParseOrDie(source), nullptr);
  const std::string size = std::to_string(expected.size());
  struct Case {
    const char* name;
    std::string options;
    int exit_code;
  };
  const std::vector<Case> cases = {
      {"exactly its range", "--max " + size, 0},
      {"one byte over", "--max " + std::to_string(expected.size() - 1), 1},
      {"an ANSI item's range", "--item 1.4", 0},
      {"a text item has no page", "--item 1.1", 1},
      {"an item that does not exist", "--item 9.9", 1},
      {"no limit at all", "", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path out = dir / "page.ans";
    const fs::path err = dir / "stderr.txt";
    // A page left by the case before would hide a failure to write and break the check that a
    // refusal leaves no file.
    fs::remove(out);
    const std::string command =
        std::string(ZAVOVU_ART2ANSI) + " " + art.string() + " " + out.string() + " " + c.options + " 2>" + err.string();
    const int status = std::system(command.c_str());
    // The result is a wait status, not the exit code, so it must be tested for a normal exit
    // before the code is taken from it.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), c.exit_code);
    std::ifstream written(out, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(written), std::istreambuf_iterator<char>()};
    if (c.exit_code == 0) {
      EXPECT_EQ(bytes, expected);
    } else {
      EXPECT_FALSE(fs::exists(out));
      std::ifstream message(err);
      const std::string text{std::istreambuf_iterator<char>(message), std::istreambuf_iterator<char>()};
      // Only the refusal for size is asked to name the page; the item and usage refusals are
      // checked by exit code and the absent output alone.
      if (c.exit_code == 1 && c.options.starts_with("--max")) {
        EXPECT_NE(text.find(art.string()), std::string::npos) << text;
      }
    }
  }
}

}  // namespace
}  // namespace tools
