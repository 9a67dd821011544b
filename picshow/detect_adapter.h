// Finding out which graphics adapter the PC has: the video ROM, the BIOS
// state information and its table of supported modes, the Hercules
// retrace bit and a memory test at the monochrome and colour segments.
#pragma once

#include <cstdint>

#include "pc/video_modes.h"
#include "picshow/program_image.h"

namespace picshow {

// A mode's mark in the static functionality table: a bit of one byte.
struct ModeMark {
  int byte = 0;
  std::uint8_t bit = 0;
};
inline constexpr ModeMark MarkOf(std::uint8_t mode) { return {pc::ModeTableByte(mode), pc::ModeTableBit(mode)}; }

// The marks the detection reads. Kind 9 needs both of its set-up modes,
// 12h and 13h, which share a byte; an EGA has the 350-line modes 0Fh and 10h.
inline constexpr ModeMark kMonoTextMark = MarkOf(pc::kMonoTextMode);
inline constexpr ModeMark kEgaMonoMark = MarkOf(pc::kEgaMonoGraphicsMode);
inline constexpr ModeMark kEgaColourMark = MarkOf(pc::kEgaGraphicsMode);
inline constexpr ModeMark kVgaMarks{
    pc::ModeTableByte(pc::kVgaPlanarMode),
    static_cast<std::uint8_t>(pc::ModeTableBit(pc::kVgaPlanarMode) | pc::ModeTableBit(pc::kVgaByteMode))};
static_assert(pc::ModeTableByte(pc::kVgaPlanarMode) == pc::ModeTableByte(pc::kVgaByteMode));

// AdapterKind values as the working storage holds them.
inline constexpr std::uint16_t kCga = 1;
inline constexpr std::uint16_t kEga = 3;
inline constexpr std::uint16_t kHercules = 7;
inline constexpr std::uint16_t kVga = 9;
inline constexpr std::uint16_t kNoAdapter = 0xFFFF;

std::uint16_t DetectAdapter(Program& program);

// Polls the status port for the retrace bit until it is seen set
// (present) or the timer ticks over (absent): at most about 55 ms.
bool HerculesPresent(Program& program);

// Writes and reads back 16 alternating words at segment:0000h; the words
// are not restored.
bool MemoryPresent(Program& program, std::uint16_t segment);

}  // namespace picshow
