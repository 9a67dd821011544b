#include "platform/terminal/terminal_presenter.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "pc/ansi_escape.h"
#include "pc/attribute.h"
#include "pc/colours.h"
#include "pc/cp437.h"
#include "platform/terminal/row_shift.h"

namespace platform {
namespace {

using pc::Background;
using pc::Blinks;
using pc::Foreground;
using pc::IsBlankGlyph;

// A cell as the presenter sees it: a blank shows only its background.
bool LookTheSame(std::uint8_t ch_a, std::uint8_t attr_a, std::uint8_t ch_b, std::uint8_t attr_b) {
  if (IsBlankGlyph(ch_a) && IsBlankGlyph(ch_b)) return Background(attr_a) == Background(attr_b);
  return ch_a == ch_b && attr_a == attr_b;
}

// The bytes of each code's UTF-8 glyph, looked up once.
const std::array<std::uint8_t, 256>& Utf8Lengths() {
  static const std::array<std::uint8_t, 256> lengths = [] {
    std::array<std::uint8_t, 256> n{};
    for (int code = 0; code < 256; ++code) {
      n[static_cast<std::size_t>(code)] =
          static_cast<std::uint8_t>(pc::Cp437ToUtf8(static_cast<std::uint8_t>(code)).size());
    }
    return n;
  }();
  return lengths;
}

// A code whose glyph is its own ASCII character.
bool IsPlainAscii(std::uint8_t code) { return code > ' ' && code < 0x7F; }

struct Writer {
  TerminalPresenter& p;
  pc::TextMemory cells;
  std::string& out;
  // Cells whose look the presenter does not know (scrolled in blank in a
  // colour it did not set); they are written whatever they hold.
  const CellMask* unknown = nullptr;

  std::uint8_t Char(int i) const { return cells[static_cast<std::size_t>(i * 2)]; }

  const std::array<std::uint8_t, 256>& utf8_lengths = Utf8Lengths();

  std::size_t GlyphCost(std::uint8_t code) const { return p.seven_bit ? 1 : utf8_lengths[code]; }
  void AppendGlyph(std::uint8_t code, std::string& s) const {
    if (p.seven_bit) {
      AppendSevenBitGlyph(code, p.g0, s);
    } else if (IsPlainAscii(code)) {
      s += static_cast<char>(code);
    } else {
      s += pc::Cp437ToUtf8(code);
    }
  }
  // A rewrite is only a candidate move and must not change the G0 set.
  bool RewritesPlainly(std::uint8_t code) const {
    return !p.seven_bit || (p.g0 == G0Set::kAscii && !SevenBitGlyphOf(code).dec_graphics);
  }
  // A steady blink sends a blinking cell as the same cell unblinking:
  // lit, in its own background (bits 4-6), never with SGR 5.
  std::uint8_t Attr(int i) const {
    const std::uint8_t attr = cells[static_cast<std::size_t>(i * 2 + 1)];
    return p.steady_blink ? static_cast<std::uint8_t>(attr & ~pc::kBlinkBit) : attr;
  }

  bool NeedsWrite(int i) const {
    if (!p.shown_valid) return true;
    if (unknown && (*unknown)[static_cast<std::size_t>(i)]) return true;
    return !LookTheSame(p.shown[static_cast<std::size_t>(i * 2)], p.shown[static_cast<std::size_t>(i * 2 + 1)], Char(i),
                        Attr(i));
  }

  void MarkShown(int i) {
    p.shown[static_cast<std::size_t>(i * 2)] = Char(i);
    p.shown[static_cast<std::size_t>(i * 2 + 1)] = Attr(i);
  }

  // Whether the current pen writes cell i as it should look.
  bool PenFits(int i) const {
    if (!p.pen_known) return false;
    const std::uint8_t attr = Attr(i);
    if (p.pen_background != Background(attr)) return false;
    if (IsBlankGlyph(Char(i))) return true;
    return p.pen_foreground == Foreground(attr) && p.pen_blink == Blinks(attr);
  }

  // The bytes that rewrite cells [from, to) of a row as they are, when
  // fewer than limit, or nothing when one of them is not shown as it
  // should be or the pen would draw it differently.
  bool RewriteCost(int row, int from, int to, std::size_t limit, std::size_t& cost) const {
    cost = 0;
    for (int c = from; c < to; ++c) {
      const int i = row * pc::kTextColumns + c;
      if (NeedsWrite(i) || !PenFits(i) || !RewritesPlainly(Char(i))) return false;
      cost += GlyphCost(Char(i));
      if (cost >= limit) return false;
    }
    return true;
  }

  void AppendRewrite(int row, int from, int to, std::string& s) const {
    for (int c = from; c < to; ++c) AppendGlyph(Char(row * pc::kTextColumns + c), s);
  }

  // The moves are weighed by their lengths before any is written: a move
  // is worked out for every cell the present jumps to, three ways.

  // A horizontal move within a row from a known column: back spaces or
  // CUB back; CUF forward, or the cells in between written again as they
  // are where that is shorter (rewrite set).
  std::size_t HorizontalBytes(int row, int from, int to, bool& rewrite) const {
    rewrite = false;
    if (to == from) return 0;
    if (to < from) {
      const int n = from - to;
      return std::min(static_cast<std::size_t>(n), pc::CsiCountLength(n));
    }
    const std::size_t forward = pc::CsiCountLength(to - from);
    std::size_t cost = 0;
    if (RewriteCost(row, from, to, forward, cost)) {
      rewrite = true;
      return cost;
    }
    return forward;
  }
  void AppendHorizontal(int row, int from, int to, bool rewrite) {
    if (to == from) return;
    const int n = to > from ? to - from : from - to;
    if (to < from) {
      if (static_cast<std::size_t>(n) <= pc::CsiCountLength(n)) {
        out.append(static_cast<std::size_t>(n), '\b');
      } else {
        out += pc::CsiCount(n, 'D');
      }
    } else if (rewrite) {
      AppendRewrite(row, from, to, out);
    } else {
      out += pc::CsiCount(n, 'C');
    }
  }

  // Down: line feeds or CUD. Up: reverse indexes, which move up a row in
  // two bytes and only scroll at the top row (the cursor is below it
  // here), or CUU.
  static std::size_t VerticalBytes(int from, int to) {
    if (to == from) return 0;
    const int n = to > from ? to - from : from - to;
    const std::size_t csi = pc::CsiCountLength(n);
    if (to > from) return std::min(static_cast<std::size_t>(n), csi);
    return static_cast<std::size_t>(2 * n) > csi ? csi : static_cast<std::size_t>(2 * n);
  }
  void AppendVertical(int from, int to) {
    if (to == from) return;
    const int n = to > from ? to - from : from - to;
    const std::size_t csi = pc::CsiCountLength(n);
    if (to > from) {
      if (static_cast<std::size_t>(n) <= csi) {
        out.append(static_cast<std::size_t>(n), '\n');
      } else {
        out += pc::CsiCount(n, 'B');
      }
    } else if (static_cast<std::size_t>(2 * n) > csi) {
      out += pc::CsiCount(n, 'A');
    } else {
      for (int k = 0; k < n; ++k) out += "\x1bM";
    }
  }

  void MoveTo(int row, int column) {
    if (p.cursor_row == row && p.cursor_column == column) return;
    const std::size_t absolute = pc::CursorToLength(row + 1, column + 1);
    enum class Way { kAbsolute, kViaReturn, kRelative } way = Way::kAbsolute;
    std::size_t best = absolute;
    bool rewrite_from_start = false;
    bool rewrite_from_cursor = false;
    if (p.cursor_row >= 0) {
      const std::size_t vertical = VerticalBytes(p.cursor_row, row);
      const std::size_t via_return = vertical + 1 + HorizontalBytes(row, 0, column, rewrite_from_start);
      if (via_return < best) {
        best = via_return;
        way = Way::kViaReturn;
      }
      if (p.cursor_column >= 0) {
        const std::size_t relative = vertical + HorizontalBytes(row, p.cursor_column, column, rewrite_from_cursor);
        if (relative < best) {
          best = relative;
          way = Way::kRelative;
        }
      }
    }
    switch (way) {
      case Way::kAbsolute:
        out += pc::CursorTo(row + 1, column + 1);
        break;
      case Way::kViaReturn:
        AppendVertical(p.cursor_row, row);
        out += '\r';
        AppendHorizontal(row, 0, column, rewrite_from_start);
        break;
      case Way::kRelative:
        AppendVertical(p.cursor_row, row);
        AppendHorizontal(row, p.cursor_column, column, rewrite_from_cursor);
        break;
    }
    p.cursor_row = row;
    p.cursor_column = column;
  }

  // Sets what cell i needs of the pen: for a blank only the background.
  void SetPen(int i) {
    const std::uint8_t attr = Attr(i);
    const bool blank = IsBlankGlyph(Char(i));
    if (p.pen_known && p.pen_background == Background(attr) &&
        (blank || (p.pen_foreground == Foreground(attr) && p.pen_blink == Blinks(attr)))) {
      return;
    }
    std::string params;
    auto add = [&params](const std::string& part) {
      if (!params.empty()) params += ';';
      params += part;
    };
    if (!p.pen_known) {
      add("0");
      p.pen_blink = false;
      add(ForegroundParameters(p.color_mode, Foreground(attr)));
      add(BackgroundParameters(p.color_mode, Background(attr)));
      p.pen_foreground = Foreground(attr);
      p.pen_background = Background(attr);
      p.pen_known = true;
    } else {
      if (!blank && p.pen_foreground != Foreground(attr)) {
        add(ForegroundParameters(p.color_mode, Foreground(attr)));
        p.pen_foreground = Foreground(attr);
      }
      if (p.pen_background != Background(attr)) {
        add(BackgroundParameters(p.color_mode, Background(attr)));
        p.pen_background = Background(attr);
      }
    }
    if (!blank && p.pen_blink != Blinks(attr)) {
      add(Blinks(attr) ? "5" : "25");
      p.pen_blink = Blinks(attr);
    }
    if (!params.empty()) out += pc::Sgr(params);
  }

  // At a blank that needs writing: erases the run of blanks of its
  // background when that is shorter than writing them. Returns the cells
  // taken care of (0 when it wrote nothing).
  int EraseRun(int row, int column) {
    if (!p.erase_fills_background) return 0;
    const int start = row * pc::kTextColumns + column;
    const std::uint8_t bg = Background(Attr(start));
    int end = column;  // one past the last blank of the run
    int last_needed = column;
    while (end < pc::kTextColumns) {
      const int i = row * pc::kTextColumns + end;
      if (!IsBlankGlyph(Char(i)) || Background(Attr(i)) != bg) break;
      if (NeedsWrite(i)) last_needed = end;
      ++end;
    }
    const bool to_line_end = end == pc::kTextColumns && p.terminal_columns == pc::kTextColumns;
    if (!to_line_end) end = last_needed + 1;
    const int n = end - column;
    const std::string erase = to_line_end ? std::string(pc::kEraseToLineEnd) : pc::CsiCount(n, 'X');
    // Writing leaves the cursor after the run; erasing leaves it at the
    // start, and the next change is likely right after: count a move.
    const std::size_t erase_cost = erase.size() + (to_line_end ? 0 : 3 + pc::DecimalDigits(n));
    std::size_t write_cost = 0;
    for (int c = column; c < end; ++c) write_cost += GlyphCost(Char(row * pc::kTextColumns + c));
    if (erase_cost >= write_cost) return 0;
    SetPen(start);
    out += erase;
    for (int c = column; c < end; ++c) MarkShown(row * pc::kTextColumns + c);
    return n;
  }

  void Present() {
    if (!p.shown_valid) {
      // A fresh start: default colours, everything erased, home.
      out += pc::kResetHomeClear;
      p.pen_known = false;
      p.cursor_row = 0;
      p.cursor_column = 0;
    }
    for (int row = 0; row < pc::kTextRows; ++row) {
      for (int column = 0; column < pc::kTextColumns;) {
        const int i = row * pc::kTextColumns + column;
        if (!NeedsWrite(i)) {
          ++column;
          continue;
        }
        MoveTo(row, column);
        if (IsBlankGlyph(Char(i))) {
          if (const int erased = EraseRun(row, column); erased > 0) {
            column += erased;
            continue;
          }
        }
        SetPen(i);
        AppendGlyph(Char(i), out);
        MarkShown(i);
        ++column;
        // At the last column the cursor stays put or waits to wrap,
        // depending on the terminal: forget the column.
        p.cursor_column = column < pc::kTextColumns ? column : -1;
      }
    }
    p.shown_valid = true;
  }
};

}  // namespace

std::string ForegroundParameters(ColorMode mode, std::uint8_t color) {
  color &= 0x0F;
  if (mode == ColorMode::kTrueColor) return pc::RgbParameters(true, pc::kPcTextColors[color]);
  // Bright colours as the bright ANSI set, never as bold.
  return std::to_string((color >= 8 ? 90 : 30) + pc::kAnsiColourSwap[color & 0x07]);
}

std::string BackgroundParameters(ColorMode mode, std::uint8_t color) {
  color &= 0x07;
  if (mode == ColorMode::kTrueColor) return pc::RgbParameters(false, pc::kPcTextColors[color]);
  return std::to_string(40 + pc::kAnsiColourSwap[color]);
}

namespace {

// Fewer changed cells than this cannot pay for a scroll's bytes.
constexpr int kCellsWorthAShift = 24;

int CellsToWrite(const TerminalPresenter& p, pc::TextMemory cells) {
  int n = 0;
  for (int i = 0; i < pc::kTextCells; ++i) {
    const auto at = static_cast<std::size_t>(2 * i);
    n += !LookTheSame(p.shown[at], p.shown[at + 1], cells[at], cells[at + 1]);
  }
  return n;
}

// The background most of the cells to write have.
int CommonBackground(const TerminalPresenter& p, pc::TextMemory cells) {
  std::array<int, 8> count{};
  for (int i = 0; i < pc::kTextCells; ++i) {
    const auto at = static_cast<std::size_t>(2 * i);
    if (!LookTheSame(p.shown[at], p.shown[at + 1], cells[at], cells[at + 1])) ++count[Background(cells[at + 1])];
  }
  return static_cast<int>(std::max_element(count.begin(), count.end()) - count.begin());
}

// Moves rows the terminal already shows to where they are wanted, where
// that and the repair after it cost fewer bytes than the repair alone, and
// repairs the rest. Each way weighed is a dry run of the whole present;
// the one chosen is sent as it ran. False when no row moved, and nothing
// was done.
bool ShiftRowsAndRepair(TerminalPresenter& p, pc::TextMemory cells, std::string& out) {
  // The pen each way leaves after its lead-in.
  struct Pen {
    bool known;
    std::uint8_t background;
  };
  std::vector<ShiftWay> ways;
  std::vector<Pen> pens;
  if (p.terminal_columns != pc::kTextColumns) {
    // On a wider terminal the rows scrolled in run past the screen's edge:
    // they are erased in the default colours, which the presenter does not
    // know as a PC colour, and which keep the margin as it was.
    ways.push_back({-1, std::string(pc::kSgrReset)});
    pens.push_back({false, 0});
  } else if (!p.erase_fills_background || !p.pen_known) {
    ways.push_back({-1, ""});
    pens.push_back({p.pen_known, p.pen_background});
  } else {
    // In the pen's background as it is, or first in the one most of the
    // changed cells want, so that their blanks come in right.
    ways.push_back({p.pen_background, ""});
    pens.push_back({true, p.pen_background});
    const auto common = static_cast<std::uint8_t>(CommonBackground(p, cells));
    if (common != p.pen_background) {
      ways.push_back({common, pc::Sgr(BackgroundParameters(p.color_mode, common))});
      pens.push_back({true, common});
    }
  }
  // Every dry run as it ended: the presenter after it and its bytes.
  struct Repair {
    TerminalPresenter after;
    std::string bytes;
  };
  std::vector<Repair> repairs;
  repairs.reserve(8);
  const RepairCost repair = [&p, cells, &pens, &repairs](const TerminalCells& terminal, bool shifted, std::size_t way) {
    Repair& trial = repairs.emplace_back(Repair{p, {}});
    trial.after.shown = terminal.cells;
    if (shifted) {
      trial.after.cursor_row = 0;
      trial.after.cursor_column = 0;
      trial.after.pen_known = pens[way].known;
      trial.after.pen_background = pens[way].background;
    }
    trial.bytes.reserve(pc::kTextBytes);
    Writer{trial.after, cells, trial.bytes, &terminal.unknown}.Present();
    return trial.bytes.size();
  };
  const ShiftPlan best = PlanRowShifts(p.shown, cells, ways, repair, {p.scroll_up_down, p.left_right_margins});
  if (!best.repair_call) return false;
  Repair& chosen = repairs[*best.repair_call];
  out += best.bytes;
  out += chosen.bytes;
  p = chosen.after;
  return true;
}

}  // namespace

void PresentText(TerminalPresenter& presenter, pc::TextMemory cells, std::string& out) {
  if (presenter.scroll_rows && presenter.shown_valid && CellsToWrite(presenter, cells) >= kCellsWorthAShift &&
      ShiftRowsAndRepair(presenter, cells, out)) {
    return;
  }
  Writer{presenter, cells, out}.Present();
}

void ForgetTerminal(TerminalPresenter& presenter) {
  presenter.shown_valid = false;
  presenter.pen_known = false;
  presenter.cursor_row = -1;
  presenter.cursor_column = -1;
  presenter.g0 = G0Set::kUnknown;
}

}  // namespace platform
