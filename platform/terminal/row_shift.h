// Rows that moved between what the terminal shows and what it should show
// (the text viewer scrolling by a line or a page), sent as a scroll of a
// band of rows instead of rewriting every cell of them.
//
// A shift sets a scroll region (DECSTBM), scrolls it with line feeds at its
// bottom margin or reverse indexes at its top, or with DL/IL for longer
// moves, and resets the region. All of these are VT100/VT102 and the Linux
// console has every one. It has no SU/SD (CSI n S / T), which scroll the
// region from wherever the cursor is; those are used only where the
// terminal is known to have them. Left and right margins are not, so a
// scroll always moves whole terminal rows, the cells outside the part that
// moved included. The rows scrolled in are
// erased in the current background on every terminal the presenter erases
// on. Setting and resetting the region both put the cursor at home.
//
// Which shift is worth it is decided by the bytes: the caller gives the
// cost of bringing a terminal state up to date (its own diff), and a shift
// is taken only where its bytes and the repair after it come to less than
// the repair without it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "pc/text_mode.h"

namespace platform {

using ShownCells = std::array<std::uint8_t, pc::kTextBytes>;
using CellMask = std::array<bool, pc::kTextCells>;

// A scroll of rows top to bottom (0-based, both in the band) by amount
// rows: towards row 0 when positive, away from it when negative.
struct RowShift {
  int top = 0;
  int bottom = 0;
  int amount = 0;
  bool operator==(const RowShift&) const = default;
};

// What the terminal holds: its cells as the presenter keeps them, and the
// cells whose look it does not know (erased in a colour it did not set).
struct TerminalCells {
  ShownCells cells{};
  CellMask unknown{};
};

// How the terminal fills the rows a scroll brings in: with this PC
// background colour, or with one the presenter does not know when -1.
void ApplyRowShift(TerminalCells& terminal, const RowShift& shift, int fill_background);

// The bytes of a shift, from any cursor position; the cursor ends at home.
// With scroll_up_down, SU/SD where they are shorter.
std::string RowShiftBytes(const RowShift& shift, bool scroll_up_down = false);

// Whether the terminal TERM names has SU and SD: xterm and the terminals
// that answer to its name (VTE, Konsole, ...), rxvt, tmux and GNU screen.
// Not the Linux console, nor a VT100 or one not named.
bool HasScrollUpDown(const char* term);

// Shifts worth trying, most promising first: for every distance and
// direction, the band whose rows, once moved, would show the most of what
// is wanted in place of what is shown now, weighed in bytes of glyphs.
std::vector<RowShift> FindRowShifts(const TerminalCells& shown, pc::TextMemory wanted, int fill_background,
                                    std::size_t limit);

// The bytes it takes to bring a terminal in this state up to date; after
// a shift the cursor is at home.
using RepairCost = std::function<std::size_t(const TerminalCells& terminal, bool shifted)>;

struct ShiftPlan {
  std::vector<RowShift> shifts;  // in order; empty when none pays
  std::string bytes;             // the shifts' bytes, lead-in included
  TerminalCells after;           // the terminal once they are done
  std::size_t total = 0;         // bytes + the repair after them
};

// The shifts that make the whole update cheapest: up to three, each taken
// only when it lowers the total. lead_in goes before the first shift
// (resetting colours on a terminal wider than the screen, so the rows
// scrolled in past the screen's edge stay in the default colours).
ShiftPlan PlanRowShifts(const ShownCells& shown, pc::TextMemory wanted, int fill_background, const std::string& lead_in,
                        const RepairCost& repair, bool scroll_up_down = false);

}  // namespace platform
