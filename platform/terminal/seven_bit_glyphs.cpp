/*
 * Shows code page 437 text on a terminal limited to 7-bit characters. SevenBitGlyphOf maps a code
 * to one ASCII character, or to a letter that draws a line or sign while the VT100 special
 * graphics set is selected. AppendSevenBitGlyph selects the right set when it differs from the one
 * in g0, so the caller must carry g0 from call to call along with the output. SevenBitText does so
 * for a whole UTF-8 string and leaves ASCII selected. DecGraphicsToUnicode goes from a special
 * graphics letter to the character it draws.
 */
#include "platform/terminal/seven_bit_glyphs.h"

#include <array>
#include <optional>

#include "pc/cp437.h"

namespace platform {
namespace {

// The VT100's special graphics set, codes 60h-7Eh, as Unicode.
constexpr char32_t kDecGraphics[] = {
    U'\u25C6', U'\u2592', U'\u2409', U'\u240C', U'\u240D', U'\u240A', U'\u00B0', U'\u00B1',  // ` a b c d e f g
    U'\u2424', U'\u240B', U'\u2518', U'\u2510', U'\u250C', U'\u2514', U'\u253C', U'\u23BA',  // h i j k l m n o
    U'\u23BB', U'\u2500', U'\u23BC', U'\u23BD', U'\u251C', U'\u2524', U'\u2534', U'\u252C',  // p q r s t u v w
    U'\u2502', U'\u2264', U'\u2265', U'\u03C0', U'\u2260', U'\u00A3', U'\u00B7',             // x y z { | } ~
};

// One substitution: ch is the byte to send for glyph, and dec_graphics tells which set must be in
// G0 for it. The same byte differs between the sets: 'q' draws a horizontal line in special
// graphics and is a plain q in ASCII.
struct Nearest {
  char32_t glyph;
  char ch;
  bool dec_graphics;
};

// Glyphs of code page 437 that are not ASCII, and what stands for them.
// The box drawing glyphs, single, double and mixed, take the special
// graphics line of the same shape; the shades its checkerboard.
constexpr Nearest kNearest[] = {
    // Lines and corners.
    {U'─', 'q', true},
    {U'═', 'q', true},
    {U'│', 'x', true},
    {U'║', 'x', true},
    {U'┌', 'l', true},
    {U'╔', 'l', true},
    {U'╒', 'l', true},
    {U'╓', 'l', true},
    {U'┐', 'k', true},
    {U'╗', 'k', true},
    {U'╕', 'k', true},
    {U'╖', 'k', true},
    {U'└', 'm', true},
    {U'╚', 'm', true},
    {U'╘', 'm', true},
    {U'╙', 'm', true},
    {U'┘', 'j', true},
    {U'╝', 'j', true},
    {U'╛', 'j', true},
    {U'╜', 'j', true},
    {U'├', 't', true},
    {U'╠', 't', true},
    {U'╞', 't', true},
    {U'╟', 't', true},
    {U'┤', 'u', true},
    {U'╣', 'u', true},
    {U'╡', 'u', true},
    {U'╢', 'u', true},
    {U'┬', 'w', true},
    {U'╦', 'w', true},
    {U'╤', 'w', true},
    {U'╥', 'w', true},
    {U'┴', 'v', true},
    {U'╩', 'v', true},
    {U'╧', 'v', true},
    {U'╨', 'v', true},
    {U'┼', 'n', true},
    {U'╬', 'n', true},
    {U'╪', 'n', true},
    {U'╫', 'n', true},
    {U'∟', 'm', true},
    // Shades and blocks.
    {U'░', 'a', true},
    {U'▒', 'a', true},
    {U'▓', 'a', true},
    {U'█', '#', false},
    {U'▄', '_', false},
    {U'▀', '"', false},
    {U'▌', '[', false},
    {U'▐', ']', false},
    {U'■', '#', false},
    {U'▬', '-', false},
    // Signs the special graphics set has.
    {U'°', 'f', true},
    {U'±', 'g', true},
    {U'≤', 'y', true},
    {U'≥', 'z', true},
    {U'π', '{', true},
    {U'£', '}', true},
    {U'·', '~', true},
    {U'∙', '~', true},
    {U'♦', '`', true},
    // The pictures of codes 1-31 and 127.
    {U'☺', 'o', false},
    {U'☻', 'o', false},
    {U'♥', 'v', false},
    {U'♣', '&', false},
    {U'♠', '^', false},
    {U'•', '*', false},
    {U'◘', '#', false},
    {U'○', 'o', false},
    {U'◙', '#', false},
    {U'♂', 'm', false},
    {U'♀', 'f', false},
    {U'♪', 'd', false},
    {U'♫', 'd', false},
    {U'☼', '*', false},
    {U'►', '>', false},
    {U'◄', '<', false},
    {U'↕', '|', false},
    {U'‼', '!', false},
    {U'¶', 'P', false},
    {U'§', 'S', false},
    {U'↨', '|', false},
    {U'↑', '^', false},
    {U'↓', 'v', false},
    {U'→', '>', false},
    {U'←', '<', false},
    {U'↔', '-', false},
    {U'▲', '^', false},
    {U'▼', 'v', false},
    {U'⌂', '^', false},
    // Letters: the letter without its accent.
    {U'Ç', 'C', false},
    {U'ü', 'u', false},
    {U'é', 'e', false},
    {U'â', 'a', false},
    {U'ä', 'a', false},
    {U'à', 'a', false},
    {U'å', 'a', false},
    {U'ç', 'c', false},
    {U'ê', 'e', false},
    {U'ë', 'e', false},
    {U'è', 'e', false},
    {U'ï', 'i', false},
    {U'î', 'i', false},
    {U'ì', 'i', false},
    {U'Ä', 'A', false},
    {U'Å', 'A', false},
    {U'É', 'E', false},
    {U'æ', 'a', false},
    {U'Æ', 'A', false},
    {U'ô', 'o', false},
    {U'ö', 'o', false},
    {U'ò', 'o', false},
    {U'û', 'u', false},
    {U'ù', 'u', false},
    {U'ÿ', 'y', false},
    {U'Ö', 'O', false},
    {U'Ü', 'U', false},
    {U'á', 'a', false},
    {U'í', 'i', false},
    {U'ó', 'o', false},
    {U'ú', 'u', false},
    {U'ñ', 'n', false},
    {U'Ñ', 'N', false},
    {U'ƒ', 'f', false},
    {U'ß', 'B', false},
    // Other signs.
    {U'¢', 'c', false},
    {U'¥', 'Y', false},
    {U'₧', 'P', false},
    {U'ª', 'a', false},
    {U'º', 'o', false},
    {U'¿', '?', false},
    {U'⌐', '-', false},
    {U'¬', '-', false},
    {U'½', '%', false},
    {U'¼', '%', false},
    {U'¡', '!', false},
    {U'«', '<', false},
    {U'»', '>', false},
    {U'α', 'a', false},
    {U'Γ', 'G', false},
    {U'Σ', 'S', false},
    {U'σ', 's', false},
    {U'µ', 'u', false},
    {U'τ', 't', false},
    {U'Φ', 'F', false},
    {U'Θ', 'O', false},
    {U'Ω', 'O', false},
    {U'δ', 'd', false},
    {U'∞', '8', false},
    {U'φ', 'f', false},
    {U'ε', 'e', false},
    {U'∩', 'n', false},
    {U'≡', '=', false},
    {U'⌠', '(', false},
    {U'⌡', ')', false},
    {U'÷', '/', false},
    {U'≈', '~', false},
    {U'√', 'v', false},
    {U'ⁿ', 'n', false},
    {U'²', '2', false},
    {U'\u00A0', ' ', false},
};

}  // namespace

SevenBitGlyph SevenBitGlyphOf(std::uint8_t code) {
  const char32_t glyph = pc::Cp437ToUnicode(code);
  // Printable ASCII goes out as itself without a search; 7Fh is left out, being a control
  // character to a terminal.
  if (glyph >= 0x20 && glyph < 0x7F) return {static_cast<char>(glyph), false};
  for (const Nearest& near : kNearest) {
    if (near.glyph == glyph) return {near.ch, near.dec_graphics};
  }
  // A glyph with no entry still takes one column, so what follows it stays in place.
  return {'?', false};
}

void AppendSevenBitGlyph(std::uint8_t code, G0Set& g0, std::string& out) {
  const SevenBitGlyph glyph = SevenBitGlyphOf(code);
  const G0Set wanted = glyph.dec_graphics ? G0Set::kDecGraphics : G0Set::kAscii;
  // kUnknown equals neither set, so the first glyph after it sends a selection. A run then shares
  // one: two horizontal lines following ASCII come out as ESC ( 0 q q.
  if (g0 != wanted) {
    out += glyph.dec_graphics ? "\x1b(0" : "\x1b(B";
    g0 = wanted;
  }
  out += glyph.ch;
}

std::string SevenBitText(std::string_view utf8) {
  std::string out;
  G0Set g0 = G0Set::kUnknown;  // whatever the screen left in G0
  for (std::size_t pos = 0; pos < utf8.size();) {
    // The loop relies on DecodeUtf8 to move pos past the character it returns. Where nothing
    // decodes, one byte is skipped, so decoding can pick up again at the next good character.
    const std::optional<char32_t> ch = pc::DecodeUtf8(utf8, pos);
    if (!ch) {
      ++pos;
      continue;
    }
    // ASCII has the same numbers in code page 437, so it needs no lookup.
    const std::optional<std::uint8_t> code = *ch >= 0x20 && *ch < 0x7F
                                                 ? std::optional<std::uint8_t>(static_cast<std::uint8_t>(*ch))
                                                 : pc::UnicodeToCp437(*ch);
    if (code) {
      AppendSevenBitGlyph(*code, g0, out);
    } else {
      // A character outside the code page becomes a question mark rather than vanishing.
      AppendSevenBitGlyph('?', g0, out);
    }
  }
  // Needed after text that ends in a line glyph, and for empty text, where g0 is still kUnknown.
  // Text ending in ASCII, such as a, a line, then b, selected it before the b and adds nothing
  // here.
  if (g0 != G0Set::kAscii) out += "\x1b(B";
  return out;  // G0 holds ASCII
}

char32_t DecGraphicsToUnicode(char ch) {
  // Characters outside the table's range pass through by value. Inside it the code less 60h is the
  // index: 'q' is 71h, so entry 17, U+2500.
  if (ch < 0x60 || ch > 0x7E) return static_cast<char32_t>(ch);
  return kDecGraphics[ch - 0x60];
}

}  // namespace platform
