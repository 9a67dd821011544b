// The cursor-addressed writer an ANSI page is drawn with: a cursor, the
// attribute of the characters it writes, and the text screen it writes.
// Row and Column are 8-bit and wrap; nothing clamps them. A position
// addresses cell (Row - 1) * 80 + (Column - 1), so column 0 of a row is
// column 80 of the row above; a write whose cell falls outside the 2,000
// cells of the screen touches nothing.
#pragma once

#include <cstddef>
#include <cstdint>

#include "reader/screen/text_screen.h"

namespace reader {

inline constexpr std::uint8_t kAnsiBackspace = 8;
inline constexpr std::uint8_t kAnsiBlank = 0x20;
// The BIOS scroll fills the new bottom row in light grey on black.
inline constexpr std::uint8_t kScrollFillAttr = 0x07;

struct AnsiScreen {
  TextScreen* Screen = nullptr;
  std::uint8_t Row = 1;
  std::uint8_t Column = 1;
  std::uint8_t Attr = 0x07;
};

// The cell under (row, column), or nullptr outside the screen.
inline Cell* AnsiCell(AnsiScreen& ansi, std::uint8_t row, std::uint8_t column) {
  const int index = (row - 1) * kScreenColumns + (column - 1);
  return static_cast<unsigned>(index) < static_cast<unsigned>(kScreenCells) ? &(*ansi.Screen)[index] : nullptr;
}

// Rows 2-25 move up one, row 25 becomes blanks in 07h; the cursor ends at
// (25, 1).
void ScrollUp(AnsiScreen& ansi);
// Blanks Column to 80 of Row in Attr; nothing when Column is past 80.
void ClearToEol(AnsiScreen& ansi);
// Every byte of the 2,000 cells becomes 0; the cursor goes to (1, 1).
void ClearAll(AnsiScreen& ansi);

inline void CursorRight(AnsiScreen& ansi, std::uint8_t n) { ansi.Column = static_cast<std::uint8_t>(ansi.Column + n); }
inline void CursorLeft(AnsiScreen& ansi, std::uint8_t n) { ansi.Column = static_cast<std::uint8_t>(ansi.Column - n); }
inline void CursorUp(AnsiScreen& ansi, std::uint8_t n) { ansi.Row = static_cast<std::uint8_t>(ansi.Row - n); }
// Past row 25 it scrolls once, whatever n was, and ends at (25, 1).
inline void CursorDown(AnsiScreen& ansi, std::uint8_t n) {
  ansi.Row = static_cast<std::uint8_t>(ansi.Row + n);
  if (ansi.Row > kScreenRows) ScrollUp(ansi);
}
inline void SetAttr(AnsiScreen& ansi, std::uint8_t attr) { ansi.Attr = attr; }
inline void MoveTo(AnsiScreen& ansi, std::uint8_t column, std::uint8_t row) {
  ansi.Column = column;
  ansi.Row = row;
}
inline void NewLine(AnsiScreen& ansi) {
  ansi.Row = static_cast<std::uint8_t>(ansi.Row + 1);
  ansi.Column = 1;
  if (ansi.Row > kScreenRows) ScrollUp(ansi);
}

// Writes one character at the cursor and moves it on. From column 80 on,
// the cursor first steps to column 0 of the next row (the same cell as
// column 80 of this one), scrolling when that is past row 25. Backspace
// blanks the cell under the cursor and leaves the cursor where it is.
inline void PutChar(AnsiScreen& ansi, std::uint8_t ch) {
  if (ch == kAnsiBackspace) {
    if (Cell* cell = AnsiCell(ansi, ansi.Row, ansi.Column)) *cell = {kAnsiBlank, ansi.Attr};
    return;
  }
  if (ansi.Column >= kScreenColumns) {
    ansi.Row = static_cast<std::uint8_t>(ansi.Row + 1);
    ansi.Column = 0;
    if (ansi.Row > kScreenRows) ScrollUp(ansi);
  }
  if (Cell* cell = AnsiCell(ansi, ansi.Row, ansi.Column)) *cell = {ch, ansi.Attr};
  ansi.Column = static_cast<std::uint8_t>(ansi.Column + 1);
}

// PutChar of each of a run of characters, none of them a backspace, with
// the cursor kept in registers: a cell write may alias any byte, so the
// fields are read once and stored once.
inline void PutChars(AnsiScreen& ansi, const std::uint8_t* chars, std::size_t count) {
  std::uint8_t row = ansi.Row;
  std::uint8_t column = ansi.Column;
  const std::uint8_t attr = ansi.Attr;
  Cell* cells = ansi.Screen->data();
  for (std::size_t i = 0; i < count; ++i) {
    if (column >= kScreenColumns) {
      row = static_cast<std::uint8_t>(row + 1);
      column = 0;
      if (row > kScreenRows) {
        ScrollUp(ansi);
        row = ansi.Row;
        column = ansi.Column;
      }
    }
    const int index = (row - 1) * kScreenColumns + (column - 1);
    if (static_cast<unsigned>(index) < static_cast<unsigned>(kScreenCells)) cells[index] = {chars[i], attr};
    column = static_cast<std::uint8_t>(column + 1);
  }
  ansi.Row = row;
  ansi.Column = column;
}

}  // namespace reader
