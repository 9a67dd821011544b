// The cannon: nine cells of row 25 and three of row 24, moved along the
// bottom in steps of three columns with wrap-around.
#pragma once

#include <cstdint>

#include "reader/magazine.h"

namespace reader {

inline constexpr std::int16_t kCannonStart = 37;
inline constexpr std::int16_t kCannonLeftmost = 1;
inline constexpr std::int16_t kCannonRightmost = 72;  // the cannon then ends at column 80
inline constexpr std::int16_t kCannonStep = 3;
inline constexpr std::uint8_t kCannonBaseRow = 25;
inline constexpr std::uint8_t kCannonBarrelRow = 24;
inline constexpr int kCannonBarrelOffset = 4;  // the barrel, and the shot, stand at x + 4

// Draws the cannon with its left edge at column x; CurrentAttr is 0Fh after.
void DrawCannon(Toolkit& kit, std::int16_t x);
// Blanks the cannon's cells in CurrentAttr with its background made black.
void EraseCannon(Toolkit& kit, std::int16_t x);
void MoveLeft(Magazine& magazine);
void MoveRight(Magazine& magazine);

}  // namespace reader
