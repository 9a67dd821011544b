#include "reader/articles/ansi_screen.h"

#include <algorithm>

namespace reader {

void ScrollUp(AnsiScreen& ansi) {
  // The BIOS scroll of the whole window (rows 0-24, columns 0-79) by one
  // line: row 1's cells are lost, the rest move up one row.
  TextScreen& screen = *ansi.Screen;
  std::copy(screen.begin() + kScreenColumns, screen.end(), screen.begin());
  std::fill(screen.end() - kScreenColumns, screen.end(), Cell{kAnsiBlank, kScrollFillAttr});
  ansi.Row = kScreenRows;
  ansi.Column = 1;
}

void ClearToEol(AnsiScreen& ansi) {
  if (ansi.Column > kScreenColumns) return;
  // Column to 80 of Row are consecutive cells; keep the part on the screen.
  const int first = (ansi.Row - 1) * kScreenColumns + (ansi.Column - 1);
  const int last = ansi.Row * kScreenColumns - 1;
  const int from = std::max(first, 0);
  const int to = std::min(last, kScreenCells - 1);
  if (from > to) return;
  std::fill(ansi.Screen->begin() + from, ansi.Screen->begin() + to + 1, Cell{kAnsiBlank, ansi.Attr});
}

void ClearAll(AnsiScreen& ansi) {
  ansi.Screen->fill(Cell{0, 0});
  ansi.Row = 1;
  ansi.Column = 1;
}

}  // namespace reader
