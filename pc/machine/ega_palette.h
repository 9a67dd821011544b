// The sixteen palette registers of the EGA and VGA attribute controller:
// each maps a 4-bit pixel value to a 6-bit colour. On an EGA the colour
// drives the monitor directly as rgbRGB (bits 5-3 the one-third
// intensities, bits 2-0 the two-thirds ones); on a VGA it indexes the DAC.
#pragma once

#include <array>
#include <cstdint>

namespace pc {

struct EgaPalette {
  std::array<std::uint8_t, 16> registers{};
};

// The registers a mode set loads: the text colours for text and 16-colour
// modes, values 0-15 for mode 13h.
void LoadDefaultEgaPalette(EgaPalette& palette, std::uint8_t mode);

// A 6-bit rgbRGB colour as the EGA monitor shows it, 0xRRGGBB.
std::uint32_t RgbRgbColour(std::uint8_t value);

}  // namespace pc
