/*
 * Draws the score as large block digits in the top right corner. DrawScore turns the number into
 * text and, for each character, writes the three rows that DigitGlyph looks up, moving right by
 * one glyph pitch each time.
 */
#include "reader/score.h"

#include <array>
#include <string>

#include "pc/attribute.h"

namespace reader {
namespace {

constexpr int kRightEdge = 80;
constexpr int kGlyphPitch = 5;  // four columns and one left alone

// Each digit's rows, top first, from the half and full blocks of code
// page 437: DCh lower half, DFh upper half, DBh full.
constexpr std::array<std::array<std::string_view, kGlyphRows>, 10> kDigitGlyphs = {{
    {"\xDC\xDF\xDF\xDC", "\xDB  \xDB", "\xDF\xDC\xDC\xDF"},        // 0
    {" \xDC\xDB ", "  \xDB ", " \xDC\xDB\xDC"},                    // 1
    {"\xDC\xDF\xDF\xDC", " \xDC\xDC\xDF", "\xDB\xDC\xDC\xDC"},     // 2
    {"\xDC\xDF\xDF\xDC", "  \xDF\xDB", "\xDF\xDC\xDC\xDF"},        // 3
    {"\xDB \xDB ", "\xDF\xDF\xDB\xDF", "  \xDB "},                 // 4
    {"\xDB\xDF\xDF\xDF", "\xDF\xDF\xDF\xDB", "\xDF\xDC\xDC\xDF"},  // 5
    {"\xDC\xDF\xDF ", "\xDB\xDF\xDF\xDC", "\xDF\xDC\xDC\xDF"},     // 6
    {"\xDB\xDF\xDF\xDB", "  \xDB ", " \xDB  "},                    // 7
    {"\xDC\xDF\xDF\xDC", "\xDC\xDF\xDF\xDC", "\xDF\xDC\xDC\xDF"},  // 8
    {"\xDC\xDF\xDF\xDC", " \xDF\xDF\xDB", "\xDF\xDC\xDC\xDF"},     // 9
}};
// Four columns wide like the digits, so a negative score needs no spacing of its own.
constexpr std::array<std::string_view, kGlyphRows> kMinusGlyph = {"    ", "\xDC\xDC\xDC ", "    "};
constexpr std::string_view kBlankGlyph = "    ";

}  // namespace

// Rows count from 1. A row outside the glyph or an unknown character gives four blanks, so the
// table is never indexed out of range.
std::string_view DigitGlyph(char ch, int row) {
  if (row < 1 || row > kGlyphRows) return kBlankGlyph;
  if (ch >= '0' && ch <= '9')
    return kDigitGlyphs[static_cast<std::size_t>(ch - '0')][static_cast<std::size_t>(row - 1)];
  if (ch == '-') return kMinusGlyph[static_cast<std::size_t>(row - 1)];
  return kBlankGlyph;
}

void DrawScore(Toolkit& kit, std::int16_t score) {
  SetForeground(kit, pc::kWhite);
  SetBackground(kit, pc::kBlack);
  // Blink is added after both colours are set and stays in CurrentAttr for all the glyphs.
  kit.CurrentAttr |= pc::kBlinkBit;
  const std::string text = std::to_string(score);
  // The start depends on the text's length, so the last glyph stands at column 75 whatever the
  // score: 120 starts at 65, and -5 at 70. The longest 16-bit value, six characters with its sign,
  // starts at 50.
  int x = kRightEdge - kGlyphPitch * static_cast<int>(text.size());
  for (const char ch : text) {
    for (int row = 1; row <= kGlyphRows; ++row) {
      SetWritePos(kit, static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(row));
      PutText(kit, DigitGlyph(ch, row));
    }
    x += kGlyphPitch;
  }
  SetBackground(kit, pc::kBlack);
}

}  // namespace reader
