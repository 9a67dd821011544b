/*
 * Routes CPU bytes to and from the four planes under the control of the sequencer's map mask and
 * chain-4 flag. The port functions change only the index and the map mask; chain4 is set from
 * outside, with the mode.
 */
#include "pc/machine/vga_sequencer.h"

#include <algorithm>

namespace pc {

void WriteSequencerPort(VgaSequencer& sequencer, std::uint16_t port, std::uint8_t value) {
  if (port == kSequencerIndexPort) {
    sequencer.index = value;
  } else if (port == kSequencerDataPort && sequencer.index == kMapMaskRegister) {
    sequencer.map_mask = value & kAllPlanes;
  }
}

std::uint8_t ReadSequencerPort(const VgaSequencer& sequencer, std::uint16_t port) {
  if (port == kSequencerIndexPort) return sequencer.index;
  if (port == kSequencerDataPort && sequencer.index == kMapMaskRegister) return sequencer.map_mask;
  return 0xFF;
}

void WritePlanes(VideoPlanes& memory, const VgaSequencer& sequencer, std::uint16_t offset, std::uint8_t value) {
  if (sequencer.chain4) {
    // Offset 5 lands in plane 1 at byte 1. The map mask still applies, so a masked plane drops the
    // write.
    const int plane = offset & 3;
    if (sequencer.map_mask & (1 << plane)) memory.planes[static_cast<std::size_t>(plane)][offset >> 2] = value;
    return;
  }
  for (int plane = 0; plane < kPlaneCount; ++plane) {
    if (sequencer.map_mask & (1 << plane)) memory.planes[static_cast<std::size_t>(plane)][offset] = value;
  }
}

std::uint8_t ReadPlanes(const VideoPlanes& memory, const VgaSequencer& sequencer, std::uint16_t offset) {
  // The map mask plays no part in reads.
  return sequencer.chain4 ? ChainedByte(memory, offset) : memory.planes[0][offset];
}

std::uint8_t ChainedByte(const VideoPlanes& memory, std::uint16_t offset) {
  return memory.planes[offset & 3][offset >> 2];
}

void ClearPlanes(VideoPlanes& memory) {
  // Filling by each plane's own size also copes with planes that were emptied.
  for (auto& plane : memory.planes) std::fill(plane.begin(), plane.end(), std::uint8_t{0});
}

}  // namespace pc
