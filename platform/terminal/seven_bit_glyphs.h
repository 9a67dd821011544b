// The code page 437 glyphs on a terminal that does not decode UTF-8: only
// bytes 20h-7Eh are sent, so no cell can ever become a C1 control (80h-9Fh
// are CSI, OSC, DCS, ST ... to a terminal in 8-bit mode). Line and block
// glyphs the VT100's special graphics set has are drawn in it (ESC ( 0
// selects it, ESC ( B gives ASCII back); every other glyph is shown as the
// nearest ASCII character.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

struct SevenBitGlyph {
  char ch;            // 20h-7Eh
  bool dec_graphics;  // ch is a code of the special graphics set
};

// The seven-bit form of a code page 437 code's glyph.
SevenBitGlyph SevenBitGlyphOf(std::uint8_t code);

// The character set the terminal's G0 holds: not known (after a reset or a
// fresh start), ASCII, or the special graphics set.
enum class G0Set : std::uint8_t { kUnknown, kAscii, kDecGraphics };

// Appends the code's glyph, with the designation it needs first when the
// terminal's G0 holds the other set, and keeps g0 up to date.
void AppendSevenBitGlyph(std::uint8_t code, G0Set& g0, std::string& out);

// UTF-8 text of code page 437's characters (a line of key hints) in seven
// bits, each character with the designation it needs and G0 left holding
// ASCII; a character the code page lacks is "?".
std::string SevenBitText(std::string_view utf8);

// The special graphics set's glyph of a byte, as Unicode (q is a
// horizontal line, a the checkerboard); bytes below 60h it leaves as they
// are. For test terminals that show what such a terminal shows.
char32_t DecGraphicsToUnicode(char ch);

}  // namespace platform
