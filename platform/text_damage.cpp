/*
 * Finds the least a display has to draw again by comparing the live cells, the blink phase and the
 * cursor with a record of the last drawing. For each frame LookAt gives the phases, FindDirtyCells
 * compares, the caller draws, and MarkDrawn takes the copy the next comparison reads. Clearing
 * damage.drawn makes every cell dirty. MsToBlinkTurn uses the blinks flag left by the latest
 * FindDirtyCells, so it is only as fresh as that scan.
 */
#include "platform/text_damage.h"

#include <cstring>

#include "pc/attribute.h"

namespace platform {

void AttachText(ShownScreen& screen, pc::TextMemory cells) {
  screen.text.emplace(cells);
  screen.showing_pixels = false;
  // The kept copy describes other cells; one that happened to match it would stay undrawn.
  screen.damage.drawn = false;
}

void ShowPixels(ShownScreen& screen, const pc::PixelFrame& frame) {
  screen.pixels = frame;
  pc::PixelFrame& shown = *screen.pixels;
  // Dots a frame lacks are shown black rather than left to chance.
  if (shown.width > 0 && shown.height > 0) {
    shown.pixels.resize(static_cast<std::size_t>(shown.width) * static_cast<std::size_t>(shown.height), 0);
  }
  screen.showing_pixels = true;
  screen.pixels_changed = true;
}

pc::TextLook LookAt(std::uint64_t now_ms, std::uint16_t cursor_shape, bool steady_blink) {
  pc::TextLook look;
  look.blink_lit = steady_blink || pc::BlinkLitAt(now_ms);
  look.cursor_shape = cursor_shape;
  look.cursor_lit = pc::CursorLitAt(now_ms);
  return look;
}

int FindDirtyCells(TextDamage& damage, pc::TextMemory cells, const pc::TextLook& look,
                   std::array<bool, pc::kTextCells>& dirty) {
  const pc::TextLook& drawn = damage.drawn_look;
  const bool blink_turned = look.blink_lit != drawn.blink_lit;
  // A hidden cursor's phase shows nothing, so only a shown one's counts.
  const bool cursor_turned = look.cursor_shape != drawn.cursor_shape ||
                             (pc::MapCursorShape(look.cursor_shape).shown && look.cursor_lit != drawn.cursor_lit);
  // Cells are numbered row by row: with 80 columns, row 2, column 5 is cell 165, at bytes 330 and
  // 331.
  const int cursor_cell = look.cursor_row * pc::kTextColumns + look.cursor_column;
  const int drawn_cursor_cell = drawn.cursor_row * pc::kTextColumns + drawn.cursor_column;
  const bool cursor_dirty = cursor_turned || cursor_cell != drawn_cursor_cell;
  int count = 0;
  damage.blinks = false;
  for (int cell = 0; cell < pc::kTextCells; ++cell) {
    const std::size_t at = static_cast<std::size_t>(cell) * 2;
    const bool blinks = pc::Blinks(cells[at + 1]);
    damage.blinks = damage.blinks || blinks;
    const bool is_dirty = !damage.drawn || cells[at] != damage.drawn_cells[at] ||
                          cells[at + 1] != damage.drawn_cells[at + 1] || (blinks && blink_turned) ||
                          (cursor_dirty && (cell == cursor_cell || cell == drawn_cursor_cell));
    dirty[static_cast<std::size_t>(cell)] = is_dirty;
    count += is_dirty ? 1 : 0;
  }
  // The look is stored here but the cells only in MarkDrawn, so a caller that gets a count above 0
  // must draw now: the next scan no longer sees this turn.
  damage.drawn_look = look;
  return count;
}

void MarkDrawn(TextDamage& damage, pc::TextMemory cells) {
  std::memcpy(damage.drawn_cells.data(), cells.data(), pc::kTextBytes);
  damage.drawn = true;
}

std::optional<std::uint64_t> MsToBlinkTurn(const ShownScreen& screen, std::uint64_t now_ms) {
  if (screen.showing_pixels || !screen.text) return std::nullopt;
  std::optional<std::uint64_t> next;
  // With a half period of 250, a now_ms of 1030 is 30 into it and leaves 220. On an exact multiple
  // the result is the full 250, so it is never 0.
  if (screen.damage.blinks && !screen.steady_blink) next = pc::kBlinkHalfPeriodMs - now_ms % pc::kBlinkHalfPeriodMs;
  if (pc::MapCursorShape(screen.cursor_shape).shown) {
    const std::uint64_t cursor = pc::kCursorBlinkHalfPeriodMs - now_ms % pc::kCursorBlinkHalfPeriodMs;
    if (!next || cursor < *next) next = cursor;
  }
  return next;
}

}  // namespace platform
