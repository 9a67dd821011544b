// The BIOS and DOS calls the picture program makes, each one INT with its
// registers. The ports and memory it programs are the machine's
// (pc/machine/*.h), named there once.
#pragma once

#include <cstdint>

#include "pc/machine/bus.h"
#include "pc/machine/hercules_card.h"
#include "pc/machine/vga_dac.h"
#include "pc/machine/vga_sequencer.h"
#include "pc/machine/video.h"
#include "picshow/program_image.h"

namespace picshow {

// INT 10h function 00h.
void SetBiosMode(Program& program, std::uint8_t mode);
// INT 10h function 0Fh: the mode in AL.
std::uint8_t CurrentBiosMode(Program& program);
// INT 1Ah function 00h: CX:DX.
std::uint32_t ReadTicks(Program& program);
// INT 16h function 00h: waits for a key and removes it.
void WaitForKey(Program& program);
// INT 21h function 09h with DS:DX at a message of the image.
void WriteMessage(Program& program, std::uint16_t message_offset);
// INT 21h function 4Ch. Returns the code only if the machine lets it.
int ExitWithCode(Program& program, std::uint8_t code);

}  // namespace picshow
