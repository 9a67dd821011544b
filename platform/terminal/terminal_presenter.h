// Brings a terminal's picture of the 80x25 text screen up to date with the
// cells, sending only what changed since the last present and choosing
// the shortest way there: scrolling bands of rows that moved (see
// row_shift.h), cursor moves (absolute, relative, or rewriting the
// unchanged cells in between), colour changes for what differs, and
// erasing runs of blanks instead of writing them.
//
// What the terminal is assumed to do, all ECMA-48 / VT100:
//  - auto-wrap is off (DECAWM reset), so writing the last column never
//    scrolls; where the cursor ends up after it is not relied on;
//  - output processing is off, so LF moves down one row and keeps the
//    column, CR goes to column 1, BS moves one left;
//  - erasing (ECH, EL) fills with the current background colour, which
//    xterm and its descendants, tmux and the Linux console all do; without
//    that the presenter writes blanks instead.
// Every cell character goes out as the UTF-8 of its code page 437 glyph,
// so no cell byte ever reaches the terminal as a control; on a terminal
// that does not decode UTF-8 (seven_bit), as the seven-bit form of
// seven_bit_glyphs.h, so no byte of 80h or above is sent at all.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/console.h"
#include "platform/terminal/seven_bit_glyphs.h"

namespace platform {

enum class ColorMode : std::uint8_t {
  kAnsi16,     // SGR 30-37/90-97 foregrounds, 40-47 backgrounds
  kTrueColor,  // SGR 38;2 / 48;2 with the PC's exact colours
};

struct TerminalPresenter {
  ColorMode color_mode = ColorMode::kAnsi16;
  // The terminal fills erased cells with the current background.
  bool erase_fills_background = true;
  // The terminal's width; erasing to the end of a line is only used when
  // the line ends where the screen does.
  int terminal_columns = pc::kTextColumns;
  // Rows that moved are scrolled into place where that costs fewer bytes;
  // off, every changed cell is written (for comparisons).
  bool scroll_rows = true;
  // The terminal has SU and SD (HasScrollUpDown), a little shorter than
  // line feeds and reverse indexes at the region's edge.
  bool scroll_up_down = false;
  // The terminal has left and right margins (DECLRMM, DECSLRM): a shift
  // may move the text inside a frame alone.
  bool left_right_margins = false;
  // The terminal does not decode UTF-8: glyphs in seven bits.
  bool seven_bit = false;
  // Blinking characters are sent lit and still: no blink attribute.
  bool steady_blink = false;

  // The cells as the terminal shows them, valid after the first present.
  std::array<std::uint8_t, pc::kTextBytes> shown{};
  bool shown_valid = false;
  // The terminal's cursor, 0-based; -1 where unknown.
  int cursor_row = -1;
  int cursor_column = -1;
  // The terminal's current colours and blink, as PC colour numbers.
  bool pen_known = false;
  std::uint8_t pen_foreground = 0;
  std::uint8_t pen_background = 0;
  bool pen_blink = false;
  // The set in the terminal's G0, for seven-bit glyphs.
  G0Set g0 = G0Set::kUnknown;
};

// Appends to out what brings the terminal from what it shows to cells.
// The first present, and the first after ForgetTerminal, clears the
// terminal and paints every cell.
void PresentText(TerminalPresenter& presenter, pc::TextMemory cells, std::string& out);

// The terminal's contents, cursor and colours are no longer known (it was
// resized, or something else was drawn): the next present repaints.
void ForgetTerminal(TerminalPresenter& presenter);

// The SGR parameters for a PC foreground or background colour, as the
// colour mode writes them ("94", "38;2;85;85;255").
std::string ForegroundParameters(ColorMode mode, std::uint8_t color);
std::string BackgroundParameters(ColorMode mode, std::uint8_t color);

}  // namespace platform
