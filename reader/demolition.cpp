#include "reader/demolition.h"

#include "pc/attribute.h"
#include "reader/shot.h"

namespace reader {
namespace {

constexpr std::uint8_t kBlock = 0xDB;  // █
constexpr std::uint8_t kDarkBlueShade = 0x01;
constexpr std::array<WalkMove, 4> kMoveOrder = {WalkMove::kRight, WalkMove::kLeft, WalkMove::kDown, WalkMove::kUp};

// Cell numbers follow the linear rule: right of column 80 is column 1 of
// the next row.
constexpr int Offset(WalkMove move) {
  switch (move) {
    case WalkMove::kRight:
      return 1;
    case WalkMove::kLeft:
      return -1;
    case WalkMove::kDown:
      return kScreenColumns;
    case WalkMove::kUp:
      return -kScreenColumns;
  }
  return 0;
}

// The neighbour's cell, or nullptr off the 2,000 cells: it matches nothing
// and is never written.
Cell* Neighbour(TextScreen& screen, int position, WalkMove move) {
  const int number = position + Offset(move);
  if (number < 0 || number >= kScreenCells) return nullptr;
  return &screen[static_cast<std::size_t>(number)];
}

bool IsShading(std::uint8_t attr) { return attr == kDarkBlueShade || (attr >> 4) == pc::kBlue; }

void Paint(Toolkit& kit, int position, std::uint8_t foreground) {
  SetForeground(kit, foreground);
  SetBackground(kit, pc::kBlack);
  SetWritePos(kit, static_cast<std::uint8_t>(position % kScreenColumns + 1),
              static_cast<std::uint8_t>(position / kScreenColumns + 1));
  PutText(kit, &kBlock, 1);
}

// One pass from the hit cell: every step paints the walk position, then
// moves on to the first neighbour in follow_attr or steps back along the
// path. Ends back on the hit cell with an empty path.
void WalkGroup(Magazine& magazine, Walk& walk, int start, std::uint8_t follow_attr, std::uint8_t paint,
               bool absorb_shading) {
  Toolkit& kit = magazine.kit;
  TextScreen& screen = *magazine.game.Screen;
  walk.StackTop = 1;
  walk.Position = static_cast<std::int16_t>(start);
  do {
    DelayMs(kit, kDemolitionStepMs);
    if (absorb_shading) {
      for (const WalkMove move : kMoveOrder) {
        Cell* next = Neighbour(screen, walk.Position, move);
        if (next && IsShading(next->Attr)) next->Attr = kLightBlueTarget;
      }
    }
    Paint(kit, walk.Position, paint);
    bool moved = false;
    for (const WalkMove move : kMoveOrder) {
      const Cell* next = Neighbour(screen, walk.Position, move);
      if (next && next->Attr == follow_attr) {
        walk.Position = static_cast<std::int16_t>(walk.Position + Offset(move));
        walk.DirStack[walk.StackTop - 1] = move;
        ++walk.StackTop;
        moved = true;
        break;
      }
    }
    if (!moved) {
      --walk.StackTop;
      if (walk.StackTop > 0)
        walk.Position = static_cast<std::int16_t>(walk.Position - Offset(walk.DirStack[walk.StackTop - 1]));
    }
  } while (walk.StackTop >= 1);
}

}  // namespace

void DemolishTarget(Magazine& magazine, std::uint8_t row, std::uint8_t col, std::uint8_t hit_attr) {
  // Only a target colour can be walked: a walk that followed its own paint
  // would never end.
  if (ClassifyCell(hit_attr) != CellClass::kTarget) return;
  const int start = CellNumber(row, col);
  Walk walk;
  WalkGroup(magazine, walk, start, hit_attr, kRubbleAttr, hit_attr == kLightBlueTarget);
  WalkGroup(magazine, walk, start, kRubbleAttr, kClearedAttr, false);
}

}  // namespace reader
