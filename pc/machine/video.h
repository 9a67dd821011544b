// The video side of the emulated PC as one record: the fitted adapter's
// memory at A000h, B000h and B800h, its registers, its ROM at C000h and
// the mode the BIOS last set. The machine routes the bus here; the BIOS
// and the picture presenter work on it.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "pc/machine/ega_palette.h"
#include "pc/machine/hercules_card.h"
#include "pc/machine/profile.h"
#include "pc/machine/vga_dac.h"
#include "pc/machine/vga_sequencer.h"

namespace pc {

inline constexpr std::uint16_t kPlanarSegment = 0xA000;
inline constexpr std::uint16_t kMonoSegment = 0xB000;
inline constexpr std::uint16_t kColourSegment = 0xB800;
inline constexpr std::uint16_t kVideoRomSegment = 0xC000;
inline constexpr std::uint32_t kVideoRomBytes = 0x8000;
// An option ROM begins with the bytes 55h AAh, read as a word AA55h.
inline constexpr std::uint16_t kOptionRomSignature = 0xAA55;
// Where the video ROM keeps the static functionality table that INT 10h
// function 1Bh points to.
inline constexpr std::uint16_t kFunctionalityTableOffset = 0x0100;

struct PcVideo {
  MachineProfile profile;
  std::uint8_t bios_mode = kColourTextMode;
  std::vector<std::uint8_t> mono_memory;    // at B000h
  std::vector<std::uint8_t> colour_memory;  // at B800h
  VideoPlanes planes;                       // at A000h, EGA and VGA
  VgaSequencer sequencer;
  EgaPalette palette;
  VgaDac dac;
  HerculesCard hercules;
  std::vector<std::uint8_t> rom;  // at C000h
};

// A powered-on adapter of the profile, in its start mode.
PcVideo MakePcVideo(const MachineProfile& profile);

// CPU access to the video part of the address space (A0000h to C7FFFh).
// Nothing when the address is not the adapter's or nothing answers there.
std::optional<std::uint8_t> ReadVideoByte(const PcVideo& video, std::uint32_t linear);
// False when no memory took the write.
bool WriteVideoByte(PcVideo& video, std::uint32_t linear, std::uint8_t value);

}  // namespace pc
