// The EGA/VGA sequencer and the four memory planes behind A000h. A CPU
// write reaches every plane whose bit is set in the map mask (sequencer
// register 02h, index at 3C4h, value at 3C5h); a read returns plane 0. In
// mode 13h the chain-4 addressing picks the plane from the two low address
// bits, so the 64,000 pixel bytes lie one after another as the CPU sees them.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace pc {

inline constexpr std::uint16_t kSequencerIndexPort = 0x3C4;
inline constexpr std::uint16_t kSequencerDataPort = 0x3C5;
inline constexpr std::uint8_t kMapMaskRegister = 0x02;
inline constexpr std::uint8_t kAllPlanes = 0x0F;
inline constexpr int kPlaneCount = 4;
inline constexpr std::uint32_t kPlaneBytes = 0x10000;

struct VgaSequencer {
  std::uint8_t index = 0;
  std::uint8_t map_mask = kAllPlanes;
  bool chain4 = false;
};

struct VideoPlanes {
  std::array<std::vector<std::uint8_t>, kPlaneCount> planes{
      std::vector<std::uint8_t>(kPlaneBytes), std::vector<std::uint8_t>(kPlaneBytes),
      std::vector<std::uint8_t>(kPlaneBytes), std::vector<std::uint8_t>(kPlaneBytes)};
};

void WriteSequencerPort(VgaSequencer& sequencer, std::uint16_t port, std::uint8_t value);
std::uint8_t ReadSequencerPort(const VgaSequencer& sequencer, std::uint16_t port);

// CPU access at A000h:offset.
void WritePlanes(VideoPlanes& memory, const VgaSequencer& sequencer, std::uint16_t offset, std::uint8_t value);
std::uint8_t ReadPlanes(const VideoPlanes& memory, const VgaSequencer& sequencer, std::uint16_t offset);

// The byte of mode 13h at offset, as the display scans it out.
std::uint8_t ChainedByte(const VideoPlanes& memory, std::uint16_t offset);

void ClearPlanes(VideoPlanes& memory);

}  // namespace pc
