// Putting the adapter into a mode that can show the picture: the mode
// table of each kind, its line table, the colours, the Hercules register
// programming, and the way back to text.
#pragma once

#include <cstdint>

#include "picshow/program_image.h"

namespace picshow {

// Sets the mode for AdapterKind and Planes, fills LineOffsets and the
// screen values, loads the colours. False (refused, screen untouched) when
// the kind cannot show such a picture.
bool SetUpMode(Program& program);

// Mode control value (video enable clear), a CRTC table of the image, and
// the words to fill B000h:0000h with. Runs with interrupts disabled until
// the video is on again.
void ProgramHercules(Program& program, std::uint8_t mode_control, std::uint16_t crtc_table, std::uint16_t fill_word,
                     std::uint16_t fill_words);

// Palette entries 0-15 into the EGA palette registers, as rgbRGB.
void LoadEgaPalette(Program& program);
// All 256 entries into the VGA colour registers.
void LoadDacPalette(Program& program);

// The 6-bit rgbRGB value of an entry's three 8-bit components.
std::uint8_t EgaColourOf(std::uint8_t red, std::uint8_t green, std::uint8_t blue);

// Text again: 80x25 colour, or the Hercules card's text mode.
void RestoreTextMode(Program& program);

// How many polls each retrace wait of ProgramHercules makes at most: a
// 16-bit loop count, far longer than a 20 ms frame at any bus speed.
inline constexpr std::uint32_t kRetracePolls = 0xFFFF;

}  // namespace picshow
