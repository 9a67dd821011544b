/*
 * Keeps the DAC's 256 colours as 6-bit levels and turns them into 8-bit RGB on request. Port
 * writes and reads each walk the table with their own index and component, three data accesses to
 * an entry. A mode set replaces the entries and the pixel mask but leaves those positions alone.
 * Default colours arrive as 8-bit values and are cut to six bits on the way in.
 */
#include "pc/machine/vga_dac.h"

#include "pc/machine/ega_palette.h"
#include "pc/video_modes.h"

namespace pc {
namespace {

constexpr int kComponents = 3;

// Drops the two low bits: AAh becomes 2Ah, 55h becomes 15h and FFh becomes 3Fh.
std::uint8_t SixBits(std::uint32_t eight_bits) { return static_cast<std::uint8_t>(eight_bits >> 2); }

void SetEntry(VgaDac& dac, int index, std::uint32_t rgb) {
  dac.entries[static_cast<std::size_t>(index)] = {SixBits((rgb >> 16) & 0xFF), SixBits((rgb >> 8) & 0xFF),
                                                  SixBits(rgb & 0xFF)};
}

}  // namespace

bool IsDacPort(std::uint16_t port) { return port >= kDacPixelMaskPort && port <= kDacDataPort; }

void WriteDacPort(VgaDac& dac, std::uint16_t port, std::uint8_t value) {
  switch (port) {
    case kDacPixelMaskPort:
      dac.pixel_mask = value;
      break;
    case kDacReadIndexPort:
      // One address register serves both directions: a read index makes
      // the DAC fetch that entry and step on, so the next data write lands
      // on the entry after it.
      dac.read_index = value;
      dac.read_component = 0;
      dac.write_index = static_cast<std::uint8_t>(value + 1);
      dac.write_component = 0;
      break;
    case kDacWriteIndexPort:
      dac.write_index = value;
      dac.write_component = 0;
      break;
    case kDacDataPort:
      // The mask keeps levels within six bits, which DacColour relies on to widen them into one
      // byte.
      dac.entries[dac.write_index][dac.write_component] = value & 0x3F;
      if (++dac.write_component == kComponents) {
        dac.write_component = 0;
        // The 8-bit index wraps from 255 to 0, so it cannot leave the table.
        ++dac.write_index;
      }
      break;
    default:
      break;
  }
}

// Takes the DAC by non-const reference because a data read moves the read position on. The read
// index port itself is not readable here and gives FFh.
std::uint8_t ReadDacPort(VgaDac& dac, std::uint16_t port) {
  switch (port) {
    case kDacPixelMaskPort:
      return dac.pixel_mask;
    case kDacWriteIndexPort:
      return dac.write_index;
    case kDacDataPort: {
      const std::uint8_t value = dac.entries[dac.read_index][dac.read_component];
      if (++dac.read_component == kComponents) {
        dac.read_component = 0;
        ++dac.read_index;
      }
      return value;
    }
    default:
      return 0xFF;
  }
}

void LoadDefaultDac(VgaDac& dac, std::uint8_t mode) {
  dac.entries = {};
  dac.pixel_mask = 0xFF;
  if (mode != kVgaByteMode) {
    for (int i = 0; i < 64; ++i) SetEntry(dac, i, RgbRgbColour(static_cast<std::uint8_t>(i)));
    return;
  }
  EgaPalette text;
  LoadDefaultEgaPalette(text, kColourTextMode);
  // Entry 6 takes register value 14h, which is AA5500h (brown), stored as 2Ah, 15h, 0.
  for (int i = 0; i < 16; ++i) SetEntry(dac, i, RgbRgbColour(text.registers[static_cast<std::size_t>(i)]));
  for (int i = 0; i < 16; ++i) {
    // Step 8 is 8 * 255 / 15 = 136 (88h), stored as 22h.
    const std::uint32_t grey = static_cast<std::uint32_t>(i * 0xFF / 15);
    SetEntry(dac, 16 + i, (grey << 16) | (grey << 8) | grey);
  }
}

std::uint32_t DacColour(const VgaDac& dac, std::uint8_t pixel) {
  const auto& entry = dac.entries[pixel & dac.pixel_mask];
  // Repeating the top two bits at the bottom makes full scale reach FFh: 3Fh gives FCh | 3, and
  // 2Ah gives A8h | 2 = AAh.
  auto widen = [](std::uint8_t six) -> std::uint32_t { return static_cast<std::uint32_t>((six << 2) | (six >> 4)); };
  return (widen(entry[0]) << 16) | (widen(entry[1]) << 8) | widen(entry[2]);
}

}  // namespace pc
