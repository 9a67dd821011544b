// INT 10h, the video BIOS, as each profile's ROM answers it: function 00h
// set mode (03h, 06h, 07h, 10h, 12h, 13h, as far as the adapter has them),
// 0Fh current mode, AX = 1000h one palette register, and 1Bh the state
// information with its pointer to the static functionality table.
#pragma once

#include <cstdint>

#include "pc/machine/bus.h"
#include "pc/machine/video.h"

namespace pc {

// Bit 7 of the mode number keeps video memory as it is.
inline constexpr std::uint8_t kKeepMemory = 0x80;

// Sets the mode as function 00h does; false (nothing changed) when the
// adapter lacks it.
bool SetVideoMode(PcVideo& video, std::uint8_t mode);

// The state information block is written through the bus at ES:DI.
void CallVideoBios(PcVideo& video, PcBus& bus, CpuRegisters& registers);

}  // namespace pc
