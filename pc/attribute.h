// Text attribute bytes: bits 0-3 the foreground colour, bits 4-6 the
// background, bit 7 blink (the VGA's default, not bright backgrounds).
// Colour numbers are the PC's: blue in bit 0, green in bit 1, red in bit 2,
// bright in bit 3.
#pragma once

#include <cstdint>

namespace pc {

inline constexpr std::uint8_t kBlack = 0;
inline constexpr std::uint8_t kBlue = 1;
inline constexpr std::uint8_t kGreen = 2;
inline constexpr std::uint8_t kCyan = 3;
inline constexpr std::uint8_t kRed = 4;
inline constexpr std::uint8_t kMagenta = 5;
inline constexpr std::uint8_t kBrown = 6;
inline constexpr std::uint8_t kLightGrey = 7;
inline constexpr std::uint8_t kDarkGrey = 8;
inline constexpr std::uint8_t kYellow = 14;
inline constexpr std::uint8_t kWhite = 15;

inline constexpr std::uint8_t kForegroundBits = 0x0F;
inline constexpr std::uint8_t kBrightBit = 0x08;  // ANSI calls it bold
inline constexpr std::uint8_t kBackgroundBits = 0x70;
inline constexpr std::uint8_t kBlinkBit = 0x80;

// What a cleared screen holds: light grey on black.
inline constexpr std::uint8_t kNormalAttribute = 0x07;

inline constexpr std::uint8_t Foreground(std::uint8_t attr) { return attr & kForegroundBits; }
inline constexpr std::uint8_t Background(std::uint8_t attr) { return (attr & kBackgroundBits) >> 4; }
inline constexpr bool Blinks(std::uint8_t attr) { return (attr & kBlinkBit) != 0; }

// Codes whose glyph has no dots in the VGA font: NUL, space and 255. Such a
// cell shows only its background (and its blink, which hides nothing).
inline constexpr bool IsBlankGlyph(std::uint8_t code) { return code == 0 || code == ' ' || code == 0xFF; }

}  // namespace pc
