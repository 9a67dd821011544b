// The BIOS and DOS calls the picture program makes, each one INT with its
// registers, and the ports it programs.
#pragma once

#include <cstdint>

#include "picshow/program_image.h"

namespace picshow {

inline constexpr std::uint16_t kVideoRomSegment = 0xC000;
inline constexpr std::uint16_t kOptionRomSignature = 0xAA55;  // bytes 55h AAh
inline constexpr std::uint16_t kMonoSegment = 0xB000;
inline constexpr std::uint16_t kColourSegment = 0xB800;
inline constexpr std::uint16_t kGraphicsSegment = 0xA000;

inline constexpr std::uint16_t kCrtcIndexPort = 0x3B4;
inline constexpr std::uint16_t kCrtcDataPort = 0x3B5;
inline constexpr std::uint16_t kModeControlPort = 0x3B8;
inline constexpr std::uint16_t kMonoStatusPort = 0x3BA;
inline constexpr std::uint16_t kHerculesConfigPort = 0x3BF;
inline constexpr std::uint8_t kRetraceBit = 0x80;  // Hercules status: vertical sync
inline constexpr std::uint8_t kVideoEnable = 0x08;

inline constexpr std::uint16_t kDacPixelMaskPort = 0x3C6;
inline constexpr std::uint16_t kDacWriteIndexPort = 0x3C8;
inline constexpr std::uint16_t kDacDataPort = 0x3C9;
inline constexpr std::uint16_t kSequencerIndexPort = 0x3C4;
inline constexpr std::uint16_t kSequencerDataPort = 0x3C5;
inline constexpr std::uint8_t kMapMaskIndex = 0x02;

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
