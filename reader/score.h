// The score in big blinking digits, three rows by four columns each,
// right-aligned in the top right corner of the board.
#pragma once

#include <cstdint>
#include <string_view>

#include "reader/magazine.h"

namespace reader {

inline constexpr int kGlyphRows = 3;
inline constexpr int kGlyphColumns = 4;

// Row 1-3 of the big glyph of ch, four code page 437 characters. A minus
// sign is a bar; any other character, or another row, is four blanks.
std::string_view DigitGlyph(char ch, int row);

// Draws Score; CurrentAttr is 8Fh (white, blinking, on black) afterwards.
void DrawScore(Toolkit& kit, std::int16_t score);

}  // namespace reader
