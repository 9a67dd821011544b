// The demolition of a hit figure: two walks over its connected cells, one
// cell every 3 ms, the first painting them red, the second black. A light
// blue figure takes its dark blue shading with it.
#pragma once

#include <array>
#include <cstdint>

#include "reader/magazine.h"

namespace reader {

inline constexpr std::int32_t kDemolitionStepMs = 3;
inline constexpr std::uint8_t kRubbleAttr = 0x04;   // red on black, pass one's paint
inline constexpr std::uint8_t kClearedAttr = 0x00;  // black on black, pass two's paint

// Neighbour codes, in the order the walk tries them.
enum class WalkMove : std::uint8_t { kRight = 1, kLeft = 2, kDown = 3, kUp = 4 };

// One walk's state. Every move of the current path is recorded, so the walk
// can always step back to where it started. A path never holds more moves
// than the screen has other cells, because each move enters a cell that is
// then painted and not entered again.
struct Walk {
  std::int16_t Position = 0;  // linear cell number of the walk position
  std::array<WalkMove, kScreenCells> DirStack{};
  std::uint16_t StackTop = 1;  // next free entry, 1-based: the path holds StackTop - 1 moves
};

// Demolishes the group of the cell (row, col) in hit_attr. CurrentAttr is
// 00h afterwards.
void DemolishTarget(Magazine& magazine, std::uint8_t row, std::uint8_t col, std::uint8_t hit_attr);

}  // namespace reader
