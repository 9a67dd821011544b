/*
 * Turns screen cells into UTF-8 lines, dropping blanks at the end of a row and whole rows without
 * a letter or digit.
 */
#include "reader/screen/screen_text.h"

#include "pc/cp437.h"

namespace reader {
namespace {

// Code 0 shows as a blank, and 255 is the no-break space.
bool IsBlank(std::uint8_t code) { return code == 0 || code == ' ' || code == 0xFF; }

}  // namespace

// Only the end is trimmed: blanks in front stay and keep the text's indent, and a run of nothing
// but blanks gives an empty string.
std::string GlyphText(const std::uint8_t* chars, std::size_t count) {
  while (count > 0 && IsBlank(chars[count - 1])) --count;
  std::string text;
  for (std::size_t i = 0; i < count; ++i) text += pc::Cp437ToUtf8(chars[i]);
  return text;
}

std::string RowGlyphText(const TextScreen& screen, int row, int first_col, int last_col) {
  std::uint8_t chars[kScreenColumns];
  std::size_t count = 0;
  // The count limit keeps a wide column range inside the buffer. Cells off the screen are skipped
  // without taking a place in it.
  for (int col = first_col; col <= last_col && count < kScreenColumns; ++col) {
    if (const Cell* cell = CellAt(screen, row, col)) chars[count++] = cell->Char;
  }
  return GlyphText(chars, count);
}

bool RowHasWords(const TextScreen& screen, int row, int first_col, int last_col) {
  for (int col = first_col; col <= last_col; ++col) {
    const Cell* cell = CellAt(screen, row, col);
    if (cell && pc::IsLetterOrDigit(cell->Char)) return true;
  }
  return false;
}

void WordRows(const TextScreen& screen, std::vector<std::string>& lines) {
  for (int row = 1; row <= kScreenRows; ++row) {
    // Rows of pure art leave no empty line behind, so a line's index is not its screen row.
    if (RowHasWords(screen, row)) lines.push_back(RowGlyphText(screen, row));
  }
}

std::string JoinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

}  // namespace reader
