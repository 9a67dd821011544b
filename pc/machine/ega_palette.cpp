#include "pc/machine/ega_palette.h"

#include "pc/video_modes.h"

namespace pc {

void LoadDefaultEgaPalette(EgaPalette& palette, std::uint8_t mode) {
  // Brown is red plus one-third green; the bright colours add the
  // one-third bits of all three guns.
  static constexpr std::array<std::uint8_t, 16> kTextColours = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07,
                                                                0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F};
  for (std::size_t i = 0; i < palette.registers.size(); ++i) {
    palette.registers[i] = mode == kVgaByteMode ? static_cast<std::uint8_t>(i) : kTextColours[i];
  }
}

std::uint32_t RgbRgbColour(std::uint8_t value) {
  // Each gun: the primary bit gives two thirds (AAh), the secondary one third (55h).
  auto gun = [value](int primary_bit, int secondary_bit) -> std::uint32_t {
    return ((value >> primary_bit) & 1) * 0xAAu + ((value >> secondary_bit) & 1) * 0x55u;
  };
  return (gun(2, 5) << 16) | (gun(1, 4) << 8) | gun(0, 3);
}

}  // namespace pc
