// The terminals the presenter's tests draw on, the strict model of one as
// the console leaves it for presenting, and how the model's cells differ
// from the screen the presenter was given.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>

#include "pc/attribute.h"
#include "pc/cp437.h"
#include "pc/text_mode.h"
#include "platform/terminal/seven_bit_glyphs.h"
#include "platform/terminal/terminal_presenter.h"
#include "tests/terminal_model.h"

namespace platform {

using Screen = std::array<std::uint8_t, pc::kTextBytes>;

struct PresenterMode {
  const char* name;
  ColorMode color;
  bool erase;
  int columns;
  bool seven_bit = false;       // a terminal that does not decode UTF-8
  bool scroll_up_down = false;  // one known to have SU and SD
  bool margins = false;         // one with left and right margins
};

inline TerminalPresenter MakePresenter(const PresenterMode& mode) {
  TerminalPresenter p;
  p.color_mode = mode.color;
  p.erase_fills_background = mode.erase;
  p.terminal_columns = mode.columns;
  p.seven_bit = mode.seven_bit;
  p.scroll_up_down = mode.scroll_up_down;
  p.left_right_margins = mode.margins;
  return p;
}

// A terminal as the console leaves it for presenting: auto-wrap off.
inline TerminalModel FreshModel(int columns = pc::kTextColumns, bool eight_bit = false) {
  TerminalModel model = MakeTerminalModel(columns, pc::kTextRows);
  model.eight_bit = eight_bit;
  FeedTerminalModel(model, "\x1b[?7l");
  return model;
}

// The character a terminal shows for a code: its glyph, or on a terminal
// without UTF-8 (the model in 8-bit mode) the glyph's seven-bit stand-in.
inline char32_t ShownGlyph(const TerminalModel& model, std::uint8_t code) {
  if (!model.eight_bit) return pc::Cp437ToUnicode(code);
  const SevenBitGlyph glyph = SevenBitGlyphOf(code);
  return glyph.dec_graphics ? DecGraphicsToUnicode(glyph.ch) : static_cast<char32_t>(glyph.ch);
}

// Where the model's cells do not look like the screen, as text.
inline std::string Differences(const TerminalModel& model, const Screen& s) {
  std::string out;
  int shown = 0;
  for (int i = 0; i < pc::kTextCells && shown < 5; ++i) {
    const std::uint8_t ch = s[static_cast<std::size_t>(2 * i)];
    const std::uint8_t attr = s[static_cast<std::size_t>(2 * i + 1)];
    const ModelCell& cell = model.At(i / pc::kTextColumns, i % pc::kTextColumns);
    bool same = cell.background == ((attr >> 4) & 7);
    if (pc::IsBlankGlyph(ch)) {
      same = same && (cell.ch == U' ' || cell.ch == U'\u00A0');
    } else {
      same = same && cell.ch == ShownGlyph(model, ch) && cell.foreground == (attr & 15) &&
             cell.blink == ((attr & 0x80) != 0);
    }
    if (!same) {
      char text[96];
      std::snprintf(text, sizeof text, "row %d col %d: want %02X/%02X, got U+%04X fg %d bg %d blink %d; ", i / 80 + 1,
                    i % 80 + 1, ch, attr, static_cast<unsigned>(cell.ch), cell.foreground, cell.background, cell.blink);
      out += text;
      ++shown;
    }
  }
  return out;
}

}  // namespace platform
