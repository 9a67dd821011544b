// How a picture's 24-bit colours reach a terminal that may have fewer: in
// 24-bit colour where COLORTERM says the terminal has it, else as the
// nearest of the 256-colour palette's 6x6x6 cube and grey ramp, or, where
// TERM names a terminal of only 8 or 16 colours, the nearest of the 16
// ANSI colours (taken as the PC's 16, as the text screen shows them).
#pragma once

#include <cstdint>
#include <string>

namespace platform {

enum class PixelColours : std::uint8_t { kTrueColor, kPalette256, kAnsi16 };

// From the values of COLORTERM and TERM; either may be null (unset).
PixelColours PixelColoursFor(const char* colorterm, const char* term);

// The 256-colour palette index (16-255) nearest to 0xRRGGBB.
int NearestPalette256(std::uint32_t rgb);
// The PC colour number (0-15) nearest to 0xRRGGBB.
int NearestPcColour(std::uint32_t rgb);

// The SGR parameters that set the foreground or background to the colour
// ("38;2;10;20;30", "48;5;196", "91").
std::string PixelColourParameters(PixelColours colours, bool background, std::uint32_t rgb);

}  // namespace platform
