// Finding out which graphics adapter the PC has: the video ROM, the BIOS
// state information and its table of supported modes, the Hercules
// retrace bit and a memory test at the monochrome and colour segments.
#pragma once

#include <cstdint>

#include "picshow/program_image.h"

namespace picshow {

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
