// A small terminal for the tests: it takes what the presenter sends and
// keeps the cells it would show, strict about everything else. Any byte
// or sequence outside what the presenter may send (a control byte other
// than CR, LF and BS, an unknown escape, a colour that is not one of the
// PC's, a malformed UTF-8 character, a scroll of the whole screen) is
// recorded as a problem. Scroll regions (DECSTBM) scroll as a VT100's do:
// a line feed at the bottom margin, a reverse index at the top one, and
// DL/IL inside the region move its rows, and the rows brought in are
// erased in the pen's background; setting or resetting a region homes
// the cursor. Left and right margins are a VT420's: DECSLRM (CSI l ; r s)
// sets them only while DECLRMM (mode 69) is set, where CSI s would else
// save the cursor, and homes the cursor; SU and SD then scroll only the
// block between them. A line feed, reverse index, DL or IL with margins
// set depends on where the cursor stands, and is recorded as a problem.
// In 8-bit mode it is a terminal that does not decode UTF-8:
// bytes A0h-FFh are Latin-1 characters and any byte 80h-9Fh is a C1
// control (CSI, OSC, DCS, ST, ...), a problem wherever it comes from.
// ESC ( 0 and ESC ( B switch G0 between the special graphics set and ASCII.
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
  // Left and right margins (DECLRMM, DECSLRM), 0-based and inclusive.
  bool left_right_mode = false;
  int margin_left = 0;
  int margin_right = 79;
  bool cursor_visible = true;
  bool eight_bit = false;
  bool dec_graphics = false;  // G0 holds the special graphics set
  std::vector<std::string> problems;
  // The bytes that were cell characters, and the count of cells written.
  std::size_t glyphs_written = 0;

  const ModelCell& At(int r, int c) const { return cells[static_cast<std::size_t>(r * columns + c)]; }
  bool RegionIsWholeScreen() const {
    return region_top == 0 && region_bottom == rows - 1 && !left_right_mode && margin_left == 0 &&
           margin_right == columns - 1;
  }
  bool HasLeftRightMargins() const { return margin_left > 0 || margin_right < columns - 1; }
};

TerminalModel MakeTerminalModel(int columns, int rows);
void FeedTerminalModel(TerminalModel& model, std::string_view bytes);

}  // namespace platform
