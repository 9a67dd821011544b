// What the monitor shows of the emulated adapter: the current graphics
// mode's video memory turned into 24-bit pixels at the mode's own
// resolution, or the text memory of a text mode.
#pragma once

#include <optional>

#include "pc/machine/video.h"
#include "pc/pixel_frame.h"
#include "pc/text_mode.h"

namespace pc {

// Mode 13h through the DAC; 10h and 12h through the palette registers
// (and on a VGA the DAC behind them); 06h and the Hercules graphics page one
// bit a pixel with their bank interleaving. Nothing in a text mode.
std::optional<PixelFrame> PictureOfVideo(const PcVideo& video);

// The 80x25 text memory of mode 03h (B800h) or 07h (B000h); nothing in a
// graphics mode or when the adapter has no memory there.
std::optional<TextMemory> TextOfVideo(const PcVideo& video);

}  // namespace pc
