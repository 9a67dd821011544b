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
  for (int column = ansi.Column; column <= kScreenColumns; ++column) {
    if (Cell* cell = AnsiCell(ansi, ansi.Row, static_cast<std::uint8_t>(column))) *cell = {kAnsiBlank, ansi.Attr};
  }
}

void ClearAll(AnsiScreen& ansi) {
  ansi.Screen->fill(Cell{0, 0});
  ansi.Row = 1;
  ansi.Column = 1;
}

}  // namespace reader
