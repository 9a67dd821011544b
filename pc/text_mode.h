// Colour text mode as the programs see it: 80x25 cells in memory at
// B800h:0000h, two bytes a cell, and the BIOS cursor shapes.
#pragma once

#include <cstdint>
#include <span>

namespace pc {

// 80x25 cells of two bytes each, character code then attribute, row after
// row: the layout of colour text memory at B800h:0000h.
inline constexpr int kTextColumns = 80;
inline constexpr int kTextRows = 25;
inline constexpr int kTextCells = kTextColumns * kTextRows;
inline constexpr int kTextBytes = kTextCells * 2;

using TextMemory = std::span<const std::uint8_t, kTextBytes>;

// BIOS cursor shapes (INT 10h function 01h, CX): bit 5 of the start line
// switches the cursor off.
inline constexpr std::uint16_t kCursorOffBit = 0x2000;
inline constexpr std::uint16_t kCursorHidden = 0x2020;
inline constexpr std::uint16_t kCursorUnderline = 0x0607;

inline constexpr bool CursorShown(std::uint16_t shape) { return (shape & kCursorOffBit) == 0; }

}  // namespace pc
