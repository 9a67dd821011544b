// What a display shows (the attached text or a picture) and which text
// cells it must draw again: those that changed since last drawn, the
// blinking ones when the blink turned, and the cursor's cell when the
// cursor turned or moved. The window and the browser both present only
// those, and sleep until the next blink turn.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "pc/pixel_frame.h"
#include "pc/text_mode.h"
#include "pc/text_picture.h"

namespace platform {

// The text cells as last drawn and how they looked.
struct TextDamage {
  std::array<std::uint8_t, pc::kTextBytes> drawn_cells{};
  pc::TextLook drawn_look;
  // Nothing is drawn yet, or the picture was lost: every cell is dirty.
  bool drawn = false;
  // Some cell blinks, so the blink's turns must be drawn.
  bool blinks = false;
};

struct ShownScreen {
  std::optional<pc::TextMemory> text;
  std::optional<pc::PixelFrame> pixels;
  bool showing_pixels = false;
  bool pixels_changed = false;
  // A freshly set mode shows the BIOS's underline cursor.
  std::uint16_t cursor_shape = pc::kCursorUnderline;
  // Blinking characters are shown lit, and the blink never turns.
  bool steady_blink = false;
  TextDamage damage;
};

void AttachText(ShownScreen& screen, pc::TextMemory cells);
void ShowPixels(ShownScreen& screen, const pc::PixelFrame& frame);

// How the text looks at now_ms: the blink and cursor phases; with a steady
// blink, blinking characters always lit.
pc::TextLook LookAt(std::uint64_t now_ms, std::uint16_t cursor_shape, bool steady_blink = false);

// Marks the cells that look different in look from what was drawn and
// returns how many; notes whether any cell blinks, and look as drawn.
int FindDirtyCells(TextDamage& damage, pc::TextMemory cells, const pc::TextLook& look,
                   std::array<bool, pc::kTextCells>& dirty);
// The cells were drawn as they are now.
void MarkDrawn(TextDamage& damage, pc::TextMemory cells);

// How long until the blink or the cursor next turns, when the text shows
// anything that blinks.
std::optional<std::uint64_t> MsToBlinkTurn(const ShownScreen& screen, std::uint64_t now_ms);

}  // namespace platform
