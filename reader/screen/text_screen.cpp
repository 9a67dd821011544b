#include "reader/screen/text_screen.h"

#include "pc/attribute.h"
#include "pc/keys.h"
#include "platform/console.h"
#include "platform/program_exit.h"

namespace reader {

void AttachScreen(Toolkit& kit, platform::Console& pc) {
  kit.Pc = &pc;
  // Reading a Cell array through unsigned char is the one aliasing C++
  // allows, and it is all the display does.
  pc.AttachText(pc::TextMemory(reinterpret_cast<const std::uint8_t*>(kit.Screen.data()), pc::kTextBytes));
}

void ShowKeyHints(Toolkit& kit, std::string_view hints) {
  if (kit.Pc) kit.Pc->ShowKeyHints(hints);
}

void DescribeScreen(Toolkit& kit, std::string_view what, std::string_view announce, std::string_view text) {
  if (kit.Pc) kit.Pc->DescribeScreen(what, announce, text);
}

void NameScreen(Toolkit& kit, std::string_view name) {
  if (kit.Pc) kit.Pc->NameScreen(name);
}

Cell* CellAt(TextScreen& screen, int row, int col) {
  const std::uint16_t number = CellNumber(row, col);
  return number < kScreenCells ? &screen[number] : nullptr;
}

const Cell* CellAt(const TextScreen& screen, int row, int col) {
  const std::uint16_t number = CellNumber(row, col);
  return number < kScreenCells ? &screen[number] : nullptr;
}

void ClearScreen(Toolkit& kit) {
  for (Cell& cell : kit.Screen) cell = {32, kit.CurrentAttr};
}

void PutText(Toolkit& kit, const std::uint8_t* chars, std::size_t length) {
  for (std::size_t i = 0; i < length; ++i) {
    if (Cell* cell = CellAt(kit.Screen, kit.WriteRow, kit.WriteCol + static_cast<int>(i))) {
      *cell = {chars[i], kit.CurrentAttr};
    }
  }
  kit.WriteCol = static_cast<std::uint8_t>(kit.WriteCol + length);
}

void PutText(Toolkit& kit, std::string_view text) {
  PutText(kit, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

void SetWritePos(Toolkit& kit, std::uint8_t col, std::uint8_t row) {
  kit.WriteCol = col;
  kit.WriteRow = row;
}

void SetForeground(Toolkit& kit, std::uint8_t color) {
  kit.CurrentAttr = static_cast<std::uint8_t>((kit.CurrentAttr & pc::kBackgroundBits) | color);
}

void SetBackground(Toolkit& kit, std::uint8_t color) {
  // A colour of 8-15 lands its bit 3 in the blink bit, as on the PC.
  kit.CurrentAttr = static_cast<std::uint8_t>((kit.CurrentAttr & ~pc::kBackgroundBits) | ((color * 16) & 0xFF));
}

void HideCursor(Toolkit& kit) { kit.Pc->SetCursorShape(pc::kCursorHidden); }

void ShowCursor(Toolkit& kit) { kit.Pc->SetCursorShape(pc::kCursorUnderline); }

bool KeyWaiting(Toolkit& kit) {
  if (!kit.Pc->KeyWaiting()) return false;
  if (kit.Pc->PeekKey() == pc::kKeyCtrlC) throw platform::ProgramExit{255, {}};
  return true;
}

std::uint8_t ReadKeyRaw(Toolkit& kit) { return kit.Pc->ReadKey(); }

void DelayMs(Toolkit& kit, std::int32_t ms) {
  // The wait service takes microseconds in CX:DX; the product is formed in
  // 32 bits, so very long waits wrap as they do on the PC.
  const std::uint32_t microseconds = static_cast<std::uint32_t>(ms) * 1000u;
  kit.Pc->Wait(microseconds);
}

}  // namespace reader
