/*
 * Decodes a packed image in one pass, carrying a current attribute and a cell position from code
 * to code. Colour and blink codes change only the attribute, and the other codes write cells or
 * move the position. Cells that no code writes keep what dest held before.
 */
#include "reader/screen/screen_image.h"

#include <algorithm>

#include "pc/attribute.h"

namespace reader {
namespace {

void PutCells(TextScreen& dest, std::uint32_t& position, int count, std::uint8_t ch, std::uint8_t attr) {
  for (int i = 0; i < count; ++i, ++position) {
    // The position moves on even where nothing is written, so an overlong run cannot wrap back
    // onto the screen.
    if (position < kScreenCells) dest[position] = {ch, attr};
  }
}

}  // namespace

void ExpandScreenImage(std::span<const std::uint8_t> source, TextScreen& dest, std::uint16_t length) {
  const std::size_t end = std::min<std::size_t>(length, source.size());
  std::uint8_t attr = 0;
  // Positions are cell numbers; they may run past the screen, where nothing
  // is written.
  std::uint32_t line_start = 0;
  std::uint32_t position = 0;
  std::size_t at = 0;
  while (at < end) {
    const std::uint8_t b = source[at];
    if (b < reader::kPackBackgroundFirst) {
      attr = static_cast<std::uint8_t>((attr & ~pc::kForegroundBits) | b);
      at += 1;
    } else if (b < reader::kPackNextRow) {
      // Byte 20 gives (20 - 16) * 16 = 40h, background 4; foreground and blink stay as they were.
      attr = static_cast<std::uint8_t>((attr & ~pc::kBackgroundBits) | ((b - reader::kPackBackgroundFirst) * 16));
      at += 1;
    } else if (b == reader::kPackNextRow) {
      line_start += kScreenColumns;
      // Counted from the start of the current line, not from the position: after 85 characters on
      // the first line, the next row is still cell 80.
      position = line_start;
      at += 1;
    } else if (b == reader::kPackSpaceRun) {
      // A run cut off before its count byte ends the image, so the read stays below end.
      if (at + 1 >= end) return;
      PutCells(dest, position, source[at + 1] + 1, 32, attr);
      at += 2;
    } else if (b == reader::kPackCharRun) {
      if (at + 2 >= end) return;
      PutCells(dest, position, source[at + 1] + 1, source[at + 2], attr);
      at += 3;
    } else if (b == reader::kPackToggleBlink) {
      attr ^= pc::kBlinkBit;
      at += 1;
    } else if (b < reader::kPackFirstChar) {
      at += 1;
    } else {
      PutCells(dest, position, 1, b, attr);
      at += 1;
    }
  }
}

}  // namespace reader
