// The VGA's colour registers (the DAC): 256 entries of three 6-bit
// intensities, written through the write index at 3C8h and the data port
// 3C9h (red, green, blue, then on to the next entry), read back through
// 3C7h/3C9h, with the pixel mask at 3C6h ANDed into every pixel value.
#pragma once

#include <array>
#include <cstdint>

namespace pc {

inline constexpr std::uint16_t kDacPixelMaskPort = 0x3C6;
inline constexpr std::uint16_t kDacReadIndexPort = 0x3C7;
inline constexpr std::uint16_t kDacWriteIndexPort = 0x3C8;
inline constexpr std::uint16_t kDacDataPort = 0x3C9;

struct VgaDac {
  std::array<std::array<std::uint8_t, 3>, 256> entries{};
  std::uint8_t pixel_mask = 0xFF;
  std::uint8_t write_index = 0;
  std::uint8_t read_index = 0;
  std::uint8_t write_component = 0;
  std::uint8_t read_component = 0;
};

bool IsDacPort(std::uint16_t port);
void WriteDacPort(VgaDac& dac, std::uint16_t port, std::uint8_t value);
std::uint8_t ReadDacPort(VgaDac& dac, std::uint16_t port);

// What the BIOS loads with a mode set: the 64 colours of the EGA's rgbRGB
// code in entries 0-63 for the 16-colour and text modes; for mode 13h the
// sixteen text colours, then a grey ramp in 16-31, the rest black.
void LoadDefaultDac(VgaDac& dac, std::uint8_t mode);

// The colour a pixel value shows as, 0xRRGGBB, the 6-bit levels widened
// to 8 bits.
std::uint32_t DacColour(const VgaDac& dac, std::uint8_t pixel);

}  // namespace pc
