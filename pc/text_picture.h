// The colour text screen as a VGA draws it: 80x25 cells of 8x16 glyphs,
// 640x400 dots, the 16 PC colours, blinking characters and the cursor.
// The window draws from it, and text snapshots are pictures of it.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "pc/colours.h"
#include "pc/pixel_frame.h"
#include "pc/text_mode.h"
#include "pc/vga_font.h"

namespace pc {

inline constexpr int kTextPictureWidth = kTextColumns * kGlyphWidth;  // 640
inline constexpr int kTextPictureHeight = kTextRows * kGlyphHeight;   // 400

// The blink rates: blinking characters change every 16 frames at 60 Hz
// (about 1.9 Hz), the cursor twice as fast.
inline constexpr std::uint32_t kBlinkHalfPeriodMs = 267;
inline constexpr std::uint32_t kCursorBlinkHalfPeriodMs = 133;

// Whether blinking characters, and the cursor, are lit at a moment.
bool BlinkLitAt(std::uint64_t ms);
bool CursorLitAt(std::uint64_t ms);

// The scan lines of a cell the cursor covers, top and bottom inclusive.
struct CursorLines {
  bool shown = false;
  int top = 0;
  int bottom = 0;
};

// A BIOS cursor shape (start line high byte, end line low byte) on a
// 16-line cell. Bit 5 of the start hides it. Shapes given for the 8-line
// CGA cell (both lines below 8) are stretched as the VGA BIOS does: lines
// 0-3 stay, lines 4-7 move down 7 so 0607h becomes lines 13-14. A start
// below the end shows nothing.
CursorLines MapCursorShape(std::uint16_t shape);

// How the screen looks at one moment, beyond the cells themselves.
struct TextLook {
  bool blink_lit = true;  // blinking characters shown
  std::uint16_t cursor_shape = kCursorHidden;
  bool cursor_lit = true;  // the cursor's own blink phase
  int cursor_column = 0;   // 0-based; the BIOS puts the
  int cursor_row = 0;      // cursor home at a mode set
};

// Draws rows first_row..last_row (0-based, inclusive) of the cells into
// pixels, a 640x400 picture of 0xRRGGBB row after row.
void DrawTextRows(TextMemory cells, const VgaFont& font, const TextLook& look, int first_row, int last_row,
                  std::span<std::uint32_t> pixels);

// The whole screen as a 640x400 frame shown at 4:3.
PixelFrame DrawTextPicture(TextMemory cells, const VgaFont& font, const TextLook& look = {});

}  // namespace pc
