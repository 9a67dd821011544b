// A shot from the cannon's barrel straight up the board: it stops at the
// first target or wall in its column, scores, demolishes what it hit, and
// then opens the menu under the cannon.
#pragma once

#include <cstdint>

#include "reader/magazine.h"

namespace reader {

// What a shot makes of a cell, by its whole attribute byte.
enum class CellClass : std::uint8_t { kPassThrough, kWall, kTarget };

inline constexpr std::uint8_t kLightCyanTarget = 0x0B;
inline constexpr std::uint8_t kLightBlueTarget = 0x09;
inline constexpr std::uint8_t kLightMagentaTarget = 0x0D;
inline constexpr std::uint8_t kLightRedTarget = 0x0C;
inline constexpr std::uint8_t kYellowTarget = 0x0E;

inline constexpr std::int32_t kShotStepMs = 15;
inline constexpr std::uint8_t kShotFirstRow = 22;
inline constexpr std::uint8_t kShotLastRow = 2;  // a shot never reaches row 1

// Targets are the five bright colours on black without blink; walls are
// brown (06h) and anything on a brown background without blink.
CellClass ClassifyCell(std::uint8_t attr);
// Points of a target attribute, 0 for anything else.
std::int16_t TargetPoints(std::uint8_t attr);

// The whole shot from CannonX; quit_requested is MainLoop's, handed on to
// the menu.
void FireShot(Magazine& magazine, bool& quit_requested);

}  // namespace reader
