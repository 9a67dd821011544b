// The 16 text colours as a VGA shows them, and how ANSI numbers them.
#pragma once

#include <array>
#include <cstdint>

namespace pc {

// The text palette as 0xRRGGBB: the CGA's colours, which EGA and VGA keep
// in text mode (colour 6 is brown, not dark yellow).
inline constexpr std::array<std::uint32_t, 16> kPcTextColors = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// ANSI colour numbers (SGR 30-37, 40-47) run red-green-blue in bits 0-2,
// the PC's blue-green-red: the swap of bits 0 and 2 is its own inverse, so
// this one table turns either into the other.
inline constexpr std::array<std::uint8_t, 8> kAnsiColourSwap = {0, 4, 2, 6, 1, 5, 3, 7};

}  // namespace pc
