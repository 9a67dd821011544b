// The 80x25 colour text screen and the toolkit that writes it: a current
// attribute and a write position shared by every writer, the cursor, the
// keyboard and the millisecond wait. All of the magazine's drawing and key
// reading goes through here.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "pc/text_mode.h"

namespace platform {
class Console;
}

namespace reader {

// Character code (code page 437) first, attribute second: bits 0-3
// foreground, 4-6 background, 7 blink.
struct Cell {
  std::uint8_t Char = 0;
  std::uint8_t Attr = 0;
};
static_assert(sizeof(Cell) == 2);

inline constexpr int kScreenColumns = pc::kTextColumns;
inline constexpr int kScreenRows = pc::kTextRows;
inline constexpr int kScreenCells = pc::kTextCells;

// Row after row, as colour text memory at B800h:0000h lays it out.
using TextScreen = std::array<Cell, kScreenCells>;
// A whole copy of the screen, taken before a pop-up or page draws over it.
using ScreenSave = TextScreen;

// A length byte followed by room for N characters; every string of the
// magazine is one of these.
template <std::size_t N>
struct CountedString {
  std::uint8_t Length = 0;
  std::array<std::uint8_t, N> Chars{};

  std::string_view View() const { return {reinterpret_cast<const char*>(Chars.data()), Length <= N ? Length : N}; }
};
using String = CountedString<255>;

// Copies at most N characters of text into a counted string.
template <std::size_t N>
CountedString<N> MakeCounted(std::string_view text) {
  CountedString<N> out;
  out.Length = static_cast<std::uint8_t>(text.size() < N ? text.size() : N);
  for (std::size_t i = 0; i < out.Length; ++i) out.Chars[i] = static_cast<std::uint8_t>(text[i]);
  return out;
}

// The toolkit's state: the screen, the shared attribute and write position,
// and the PC it is shown on. One per run; tests build a fresh one.
struct Toolkit {
  TextScreen Screen{};
  std::uint8_t CurrentAttr = 0;
  std::uint8_t WriteCol = 0;
  std::uint8_t WriteRow = 0;
  platform::Console* Pc = nullptr;

  Toolkit() = default;
  Toolkit(const Toolkit&) = delete;  // the display keeps a view of Screen
  Toolkit& operator=(const Toolkit&) = delete;
};

// Shows the toolkit's screen on this PC from now on.
void AttachScreen(Toolkit& kit, platform::Console& pc);

// Which keys do what, for a display with room to say so beside the screen;
// the screen itself is not touched.
void ShowKeyHints(Toolkit& kit, std::string_view hints);

// Tells a display that gives the screen's words to a screen reader what
// the screen now shows (platform/console.h); the screen is not touched.
void DescribeScreen(Toolkit& kit, std::string_view what, std::string_view announce, std::string_view text);

// Tells a display with an address what the screen shows by the name
// --open takes ("3.1"; empty for the title board and the menus).
void NameScreen(Toolkit& kit, std::string_view name);

// Linear cell number of (row, col), 1-based, by the address rule: column 81
// is column 1 of the next row. Computed in unsigned 16-bit arithmetic as the
// PC addresses video memory.
constexpr std::uint16_t CellNumber(int row, int col) {
  return static_cast<std::uint16_t>((row - 1) * kScreenColumns + (col - 1));
}
// The cell at (row, col), or nullptr when it lies outside the 2,000 cells.
Cell* CellAt(TextScreen& screen, int row, int col);
const Cell* CellAt(const TextScreen& screen, int row, int col);

void ClearScreen(Toolkit& kit);
void PutText(Toolkit& kit, const std::uint8_t* chars, std::size_t length);
void PutText(Toolkit& kit, std::string_view text);
template <std::size_t N>
void PutText(Toolkit& kit, const CountedString<N>& text) {
  PutText(kit, text.Chars.data(), text.Length <= N ? text.Length : N);
}
void SetWritePos(Toolkit& kit, std::uint8_t col, std::uint8_t row);
void SetForeground(Toolkit& kit, std::uint8_t color);
void SetBackground(Toolkit& kit, std::uint8_t color);

void HideCursor(Toolkit& kit);
void ShowCursor(Toolkit& kit);

// True when a key byte waits. A waiting Ctrl-C ends the program at once
// with exit code 255, as the DOS status call does.
bool KeyWaiting(Toolkit& kit);
// Waits for a key byte and removes it; Ctrl-C is just byte 3 here.
std::uint8_t ReadKeyRaw(Toolkit& kit);
void DelayMs(Toolkit& kit, std::int32_t ms);

}  // namespace reader
