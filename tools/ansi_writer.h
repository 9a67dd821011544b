// The ANSI writer: turns an art source into the bytes of a full-screen ANSI
// page for the magazine's interpreter, as few of them as it can manage.
//
// The page is drawn on a screen of zero bytes (character 0 in attribute 0,
// which shows black), so cells the art leaves alone, and blanks on black,
// are stepped over with cursor moves. The interpreter knows CR (return and
// advance), ESC [ with the finals A B C D H f K m, and SGR 0 1 5 30-37
// 40-47; bold and blink only go away with a reset. A character written at
// column 80 moves the cursor to column 1 of the next row, and one written
// at column 80 of row 25 would scroll the page away, so that cell is only
// ever written as a blank (backspace or erase to end of line).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/art_source.h"

namespace tools {

struct AnsiWriteError {
  int row = 0;  // the cell that cannot be written, 1-based
  int column = 0;
  std::string message;
};

// The page's bytes, or nothing when a cell cannot be drawn: a control code
// (1-27) other than a blank, or a visible character at row 25, column 80.
std::optional<std::vector<std::uint8_t>> WriteAnsiPage(const Art& art, AnsiWriteError* error);

// Whether two cells look the same on the screen: a blank (0, 32 or 255)
// shows only its background and blink bits, anything else all of it.
bool CellsLookAlike(std::uint8_t ch_a, std::uint8_t attr_a, std::uint8_t ch_b, std::uint8_t attr_b);

// What the art shows at a cell of a page that starts out all zero bytes.
inline void ArtCellOnPage(const Art& art, int row, int column, std::uint8_t* ch, std::uint8_t* attr) {
  const ArtCell& cell = art.at(row, column);
  *ch = cell.drawn ? cell.ch : 0;
  *attr = cell.drawn ? cell.attr : 0;
}

}  // namespace tools
