#include "reader/cannon.h"

#include "pc/attribute.h"

namespace reader {
namespace {

// Code page 437 pieces of the cannon.
constexpr std::string_view kLowerHalf = "\xDC";  // ▄
constexpr std::string_view kUpperHalf = "\xDF";  // ▀
constexpr std::string_view kRightHalf = "\xDE";  // ▐
constexpr std::string_view kLeftHalf = "\xDD";   // ▌

void Put(Toolkit& kit, int col, std::uint8_t row, std::string_view text) {
  SetWritePos(kit, static_cast<std::uint8_t>(col), row);
  PutText(kit, text);
}

}  // namespace

void DrawCannon(Toolkit& kit, std::int16_t x) {
  // Row 25: the base, dark grey on the left and white on the right, as if
  // lit from the right.
  SetForeground(kit, pc::kDarkGrey);
  SetBackground(kit, pc::kBlack);
  Put(kit, x, kCannonBaseRow, kLowerHalf);  // 08h
  SetBackground(kit, pc::kLightGrey);
  Put(kit, x + 1, kCannonBaseRow, kUpperHalf);  // 78h
  Put(kit, x + 2, kCannonBaseRow, "     ");
  SetForeground(kit, pc::kWhite);
  Put(kit, x + 7, kCannonBaseRow, kUpperHalf);  // 7Fh
  SetBackground(kit, pc::kBlack);
  Put(kit, x + 8, kCannonBaseRow, kLowerHalf);  // 0Fh
  // Row 24: the barrel.
  SetForeground(kit, pc::kDarkGrey);
  Put(kit, x + 3, kCannonBarrelRow, kRightHalf);  // 08h
  SetBackground(kit, pc::kLightGrey);
  Put(kit, x + kCannonBarrelOffset, kCannonBarrelRow, " ");  // 78h
  SetForeground(kit, pc::kWhite);
  SetBackground(kit, pc::kBlack);
  Put(kit, x + 5, kCannonBarrelRow, kLeftHalf);  // 0Fh
}

void EraseCannon(Toolkit& kit, std::int16_t x) {
  // Only the background is set: the blanks take whatever foreground and
  // blink the last writer left, which shows as black either way.
  SetBackground(kit, pc::kBlack);
  Put(kit, x, kCannonBaseRow, "         ");
  Put(kit, x + 3, kCannonBarrelRow, "   ");
}

void MoveLeft(Magazine& magazine) {
  Game& game = magazine.game;
  EraseCannon(magazine.kit, game.CannonX);
  game.CannonX = static_cast<std::int16_t>(game.CannonX - kCannonStep);
  if (game.CannonX < kCannonLeftmost) game.CannonX = kCannonRightmost;
  DrawCannon(magazine.kit, game.CannonX);
}

void MoveRight(Magazine& magazine) {
  Game& game = magazine.game;
  EraseCannon(magazine.kit, game.CannonX);
  game.CannonX = static_cast<std::int16_t>(game.CannonX + kCannonStep);
  if (game.CannonX > kCannonRightmost) game.CannonX = kCannonLeftmost;
  DrawCannon(magazine.kit, game.CannonX);
}

}  // namespace reader
