// Code page 437, the PC's character set, and its standard Unicode mapping.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pc {

// The glyph of a code as Unicode. Codes 0 and 32 are blanks; 1-31 and 127
// are the PC's pictures (smileys, arrows, the house), never controls.
char32_t Cp437ToUnicode(std::uint8_t code);
// The same glyph as UTF-8 bytes, ready to send to a terminal.
std::string_view Cp437ToUtf8(std::uint8_t code);
// The code whose glyph is this character, if the code page has it.
std::optional<std::uint8_t> UnicodeToCp437(char32_t ch);
// True for a code whose glyph is a letter or a digit: ASCII's, the accented
// Latin letters (80h-9Ah, 9Fh-A7h) and the Greek of the maths block; not
// the currency signs, lines, blocks or pictures art is drawn with.
bool IsLetterOrDigit(std::uint8_t code);

// The shortest UTF-8 form of a code point.
std::string EncodeUtf8(char32_t cp);

// How many bytes a UTF-8 character with this first byte has, 1-4; 0 for a
// byte no character starts with (a continuation byte, C0h, C1h, F5h-FFh).
int Utf8Length(std::uint8_t lead);

// One character of UTF-8 text. Returns the code point and advances pos, or
// nothing (pos unchanged) for a malformed or truncated sequence.
std::optional<char32_t> DecodeUtf8(std::string_view text, std::size_t& pos);

// A whole UTF-8 string to code page 437. Fails on the first character the
// code page lacks; bad_at then holds its byte position.
std::optional<std::string> Utf8ToCp437(std::string_view text, std::size_t* bad_at = nullptr);

}  // namespace pc
