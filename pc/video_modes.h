// The BIOS video modes (INT 10h function 00h, AL) the programs and the
// emulated adapters know, and what a text mode set fills memory with.
#pragma once

#include <cstdint>

namespace pc {

inline constexpr std::uint8_t kColourTextMode = 0x03;       // 80x25 colour text at B800h
inline constexpr std::uint8_t kCgaGraphicsMode = 0x06;      // 640x200, 2 colours, at B800h
inline constexpr std::uint8_t kMonoTextMode = 0x07;         // 80x25 monochrome text at B000h
inline constexpr std::uint8_t kEgaMonoGraphicsMode = 0x0F;  // 640x350 monochrome graphics
inline constexpr std::uint8_t kEgaGraphicsMode = 0x10;      // 640x350, 16 colours, planar at A000h
inline constexpr std::uint8_t kVgaPlanarMode = 0x12;        // 640x480, 16 colours, planar at A000h
inline constexpr std::uint8_t kVgaByteMode = 0x13;          // 320x200, 256 colours, a byte a pixel at A000h

// A cleared text cell: a space, light grey on black.
inline constexpr std::uint16_t kBlankCell = 0x0720;

// The static functionality table (INT 10h function 1Bh) marks modes 00h
// to 13h one bit each, mode n in bit n % 8 of byte n / 8.
inline constexpr int ModeTableByte(std::uint8_t mode) { return mode / 8; }
inline constexpr std::uint8_t ModeTableBit(std::uint8_t mode) { return static_cast<std::uint8_t>(1u << (mode % 8)); }

}  // namespace pc
