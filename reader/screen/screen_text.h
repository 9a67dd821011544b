// The words of the screen as plain text: characters as the UTF-8 of their
// code page 437 glyphs, for the plain output modes and for displays that
// give a screen reader the screen's text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "reader/screen/text_screen.h"

namespace reader {

// The glyphs of count character codes, blanks at the end dropped. Every
// code is a printable glyph (0 a blank, 1-31 the PC's pictures), so the
// text holds no control character.
std::string GlyphText(const std::uint8_t* chars, std::size_t count);
// The glyphs of columns first_col to last_col of a row, as above.
std::string RowGlyphText(const TextScreen& screen, int row, int first_col = 1, int last_col = kScreenColumns);
// Whether any character of the row's columns is a letter or a digit,
// which tells words from pure art.
bool RowHasWords(const TextScreen& screen, int row, int first_col = 1, int last_col = kScreenColumns);
// The text of the rows with words, top to bottom, added to lines.
void WordRows(const TextScreen& screen, std::vector<std::string>& lines);
// The lines as one text, each ending in a line feed.
std::string JoinLines(const std::vector<std::string>& lines);

}  // namespace reader
