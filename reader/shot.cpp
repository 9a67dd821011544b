#include "reader/shot.h"

#include "pc/attribute.h"
#include "reader/cannon.h"
#include "reader/demolition.h"
#include "reader/menus.h"
#include "reader/score.h"

namespace reader {
namespace {

constexpr std::uint8_t kShotBlock = 0xDB;  // █

void PutCell(Toolkit& kit, int col, std::uint8_t row, std::uint8_t ch) {
  SetWritePos(kit, static_cast<std::uint8_t>(col), row);
  PutText(kit, &ch, 1);
}

}  // namespace

CellClass ClassifyCell(std::uint8_t attr) {
  if (TargetPoints(attr) != 0) return CellClass::kTarget;
  // Brown on black, or anything on a brown background without blink.
  if (attr == pc::kBrown || (attr >> 4) == pc::kBrown) return CellClass::kWall;
  return CellClass::kPassThrough;
}

std::int16_t TargetPoints(std::uint8_t attr) {
  switch (attr) {
    case kLightCyanTarget:
      return 100;
    case kLightBlueTarget:
      return 200;
    case kLightMagentaTarget:
      return 300;
    case kLightRedTarget:
      return 400;
    case kYellowTarget:
      return 500;
    default:
      return 0;
  }
}

void FireShot(Magazine& magazine, bool& quit_requested) {
  Toolkit& kit = magazine.kit;
  Game& game = magazine.game;
  const int col = game.CannonX + kCannonBarrelOffset;
  std::uint8_t row = kShotFirstRow + 1;
  CellClass met = CellClass::kPassThrough;
  std::uint8_t met_attr = 0;
  do {
    --row;
    SetForeground(kit, pc::kYellow);
    SetBackground(kit, pc::kBlack);
    const Cell here = *CellAt(*game.Screen, row, col);
    // The block climbs: drawn, shown for one step, and the cell put back
    // exactly as it was, in its own attribute.
    PutCell(kit, col, row, kShotBlock);
    DelayMs(kit, kShotStepMs);
    kit.CurrentAttr = here.Attr;
    PutCell(kit, col, row, here.Char);
    met = ClassifyCell(here.Attr);
    met_attr = here.Attr;
    if (met == CellClass::kTarget) {
      // Plain 16-bit arithmetic, as the score has always been kept.
      game.Score = static_cast<std::int16_t>(static_cast<std::uint16_t>(game.Score) +
                                             static_cast<std::uint16_t>(TargetPoints(here.Attr)));
    }
  } while (met == CellClass::kPassThrough && row != kShotLastRow);

  if (met == CellClass::kWall) {
    // The wall loses the cell that was hit; the blank is no wall.
    SetForeground(kit, pc::kWhite);
    SetBackground(kit, pc::kBlack);
    SetWritePos(kit, static_cast<std::uint8_t>(col), row);
    PutText(kit, " ");
  } else if (met == CellClass::kTarget) {
    DemolishTarget(magazine, row, static_cast<std::uint8_t>(col), met_attr);
    DrawScore(magazine.kit, magazine.game.Score);
  }

  const int menu = MenuUnderCannon(game.CannonX);
  if (menu != 0) RunMenu(magazine, menu, quit_requested);
}

}  // namespace reader
