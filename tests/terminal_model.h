// A small terminal for the tests: it takes what the presenter sends and
// keeps the cells it would show, strict about everything else. Any byte
// or sequence outside what the presenter may send (a control byte other
// than CR, LF and BS, an unknown escape, a colour that is not one of the
// PC's, a malformed UTF-8 character, a scroll of the whole screen) is
// recorded as a problem. Scroll regions (DECSTBM) scroll as a VT100's do:
// a line feed at the bottom margin, a reverse index at the top one, and
// DL/IL inside the region move its rows, and the rows brought in are
// erased in the pen's background; setting or resetting a region homes
// the cursor.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct ModelCell {
  char32_t ch = U' ';
  int foreground = -1;  // PC colour number, -1 for the terminal's default
  int background = -1;
  bool blink = false;
};

struct TerminalModel {
  int columns = 80;
  int rows = 25;
  std::vector<ModelCell> cells = std::vector<ModelCell>(80 * 25);
  int row = 0;
  int column = 0;
  ModelCell pen;
  bool autowrap = true;
  // The scroll region's margins, 0-based and inclusive.
  int region_top = 0;
  int region_bottom = 24;
  bool cursor_visible = true;
  std::vector<std::string> problems;
  // The bytes that were cell characters, and the count of cells written.
  std::size_t glyphs_written = 0;

  const ModelCell& At(int r, int c) const { return cells[static_cast<std::size_t>(r * columns + c)]; }
  bool RegionIsWholeScreen() const { return region_top == 0 && region_bottom == rows - 1; }
};

TerminalModel MakeTerminalModel(int columns, int rows);
void FeedTerminalModel(TerminalModel& model, std::string_view bytes);

}  // namespace platform
