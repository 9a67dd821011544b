// Rows that moved between what the terminal shows and what it should show
// (the text viewer scrolling by a line or a page), sent as a scroll of a
// band of rows instead of rewriting every cell of them.
//
// A shift sets a scroll region (DECSTBM), scrolls it with line feeds at its
// bottom margin or reverse indexes at its top, or with DL/IL for longer
// moves, and resets the region. All of these are VT100/VT102 and the Linux
// console has every one. It has no SU/SD (CSI n S / T), which scroll the
// region from wherever the cursor is; those are used only where the
// terminal is known to have them. Without left and right margins a scroll
// moves whole terminal rows, the cells outside the part that moved
// included. Where the terminal has them (a VT420's DECLRMM, mode 69, and
// DECSLRM, CSI left ; right s), a shift may move only a block of columns,
// so a frame around a scrolling text stays still; such a terminal has
// SU/SD too, and the block is scrolled with them, since a line feed
// scrolls only with the cursor inside the margins. The rows scrolled in
// are erased in the current background on every terminal the presenter
// erases on. Setting and resetting the region or the margins all put the
// cursor at home.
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
#include <optional>
#include <string>
#include <vector>

#include "pc/text_mode.h"

namespace platform {

using ShownCells = std::array<std::uint8_t, pc::kTextBytes>;
using CellMask = std::array<bool, pc::kTextCells>;

// A scroll of rows top to bottom (0-based, both in the band) by amount
// rows: towards row 0 when positive, away from it when negative. Only the
// columns left to right move (all of them unless margins are set).
struct RowShift {
  int top = 0;
  int bottom = 0;
  int amount = 0;
  int left = 0;
  int right = pc::kTextColumns - 1;
  bool operator==(const RowShift&) const = default;
  bool HasMargins() const { return left > 0 || right < pc::kTextColumns - 1; }
};

// What the terminal can do for a shift.
struct ShiftAbilities {
  bool scroll_up_down = false;      // SU and SD (HasScrollUpDown)
  bool left_right_margins = false;  // DECLRMM and DECSLRM, and so SU/SD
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

// The bytes of a shift, from any cursor position; the cursor ends at home
// and the region and margins are reset. With scroll_up_down, SU/SD where
// they are shorter; a shift with margins always scrolls with SU/SD.
std::string RowShiftBytes(const RowShift& shift, bool scroll_up_down = false);

// Whether the terminal TERM names has SU and SD: xterm and the terminals
// that answer to its name (VTE, Konsole, ...), rxvt, tmux and GNU screen.
// Not the Linux console, nor a VT100 or one not named.
bool HasScrollUpDown(const char* term);

// One way the rows a scroll brings in may come: in this background (-1:
// one the presenter does not know), after lead_in before the first shift
// (resetting colours on a terminal wider than the screen, so the rows
// scrolled in past the screen's edge stay in the default colours, or
// setting the background most of the changed cells want).
struct ShiftWay {
  int fill_background = -1;
  std::string lead_in;
};

// The bytes it takes to bring a terminal in this state up to date, after
// the shifts of the given way (the cursor then at home), or with none.
using RepairCost = std::function<std::size_t(const TerminalCells& terminal, bool shifted, std::size_t way)>;

struct ShiftPlan {
  std::vector<RowShift> shifts;  // in order; empty when none pays
  std::string bytes;             // the shifts' bytes, lead-in included
  TerminalCells after;           // the terminal once they are done
  std::size_t total = 0;         // bytes + the repair after them
  std::size_t way = 0;           // the way they were planned for
  // The call of the repair cost whose bytes the total counts, in the order
  // they were made (the first is the repair without shifts); none when no
  // shift was worth trying and the repair was not asked for.
  std::optional<std::size_t> repair_call;
};

// The shifts that make the whole update cheapest: up to three, all of one
// way, each taken only when it lowers the total. The candidates are found
// from rows that stand elsewhere in whole pieces (their hashes match): for
// each distance that pieces moved by, the band whose rows, once moved,
// would show the most of what is wanted, weighed in bytes of glyphs, and
// with margins the block of its columns that gains. Where nothing moved,
// nothing is tried and the repair is not asked for.
ShiftPlan PlanRowShifts(const ShownCells& shown, pc::TextMemory wanted, const std::vector<ShiftWay>& ways,
                        const RepairCost& repair, ShiftAbilities abilities = {});

}  // namespace platform
