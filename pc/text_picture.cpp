#include "pc/text_picture.h"

#include "pc/attribute.h"

namespace pc {
namespace {

constexpr int kCgaCellLines = 8;
// CGA cursor lines from here on are counted from the bottom of the cell;
// the VGA BIOS moves them down by the difference in cell height, less the
// bottom line it keeps blank.
constexpr int kCgaBottomHalf = 4;
constexpr int kVgaLineShift = kGlyphHeight - kCgaCellLines - 1;

}  // namespace

bool BlinkLitAt(std::uint64_t ms) { return (ms / kBlinkHalfPeriodMs) % 2 == 0; }
bool CursorLitAt(std::uint64_t ms) { return (ms / kCursorBlinkHalfPeriodMs) % 2 == 0; }

CursorLines MapCursorShape(std::uint16_t shape) {
  if (!CursorShown(shape)) return {};
  int top = (shape >> 8) & 0x1F;
  int bottom = shape & 0x1F;
  if (top < kCgaCellLines && bottom < kCgaCellLines) {
    if (top >= kCgaBottomHalf) top += kVgaLineShift;
    if (bottom >= kCgaBottomHalf) bottom += kVgaLineShift;
  }
  if (top > bottom || top >= kGlyphHeight) return {};
  if (bottom >= kGlyphHeight) bottom = kGlyphHeight - 1;
  return {true, top, bottom};
}

void DrawTextRows(TextMemory cells, const VgaFont& font, const TextLook& look, int first_row, int last_row,
                  std::span<std::uint32_t> pixels) {
  if (pixels.size() < static_cast<std::size_t>(kTextPictureWidth) * kTextPictureHeight) return;
  if (first_row < 0) first_row = 0;
  if (last_row >= kTextRows) last_row = kTextRows - 1;
  const CursorLines cursor = look.cursor_lit ? MapCursorShape(look.cursor_shape) : CursorLines{};
  for (int row = first_row; row <= last_row; ++row) {
    for (int col = 0; col < kTextColumns; ++col) {
      const int at = (row * kTextColumns + col) * 2;
      const GlyphRows& glyph = font.glyphs[cells[at]];
      const std::uint8_t attr = cells[at + 1];
      const std::uint32_t fg = kPcTextColors[Foreground(attr)];
      // Bit 7 is blink, not a bright background: only 8 background colours.
      const std::uint32_t bg = kPcTextColors[Background(attr)];
      const bool glyph_hidden = Blinks(attr) && !look.blink_lit;
      const bool cursor_here = cursor.shown && row == look.cursor_row && col == look.cursor_column;
      for (int line = 0; line < kGlyphHeight; ++line) {
        std::uint8_t dots = glyph_hidden ? 0 : glyph[line];
        // The cursor is drawn in the cell's foreground over the glyph.
        if (cursor_here && line >= cursor.top && line <= cursor.bottom) dots = 0xFF;
        std::uint32_t* out =
            pixels.data() + static_cast<std::size_t>(row * kGlyphHeight + line) * kTextPictureWidth + col * kGlyphWidth;
        for (int dot = 0; dot < kGlyphWidth; ++dot) out[dot] = (dots & (0x80 >> dot)) ? fg : bg;
      }
    }
  }
}

PixelFrame DrawTextPicture(TextMemory cells, const VgaFont& font, const TextLook& look) {
  PixelFrame frame;
  frame.width = kTextPictureWidth;
  frame.height = kTextPictureHeight;
  frame.pixels.assign(static_cast<std::size_t>(kTextPictureWidth) * kTextPictureHeight, 0);
  DrawTextRows(cells, font, look, 0, kTextRows - 1, frame.pixels);
  return frame;
}

}  // namespace pc
