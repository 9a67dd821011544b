// Reduces a picture of many colours to the few an adapter can show: a
// palette chosen by median cut, then every pixel as its nearest entry,
// with Floyd-Steinberg error diffusion when asked.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "pc/pixel_frame.h"
#include "platform/snapshot/png_file.h"

namespace tools {

// What an adapter shows for a colour asked of it, 0xRRGGBB to 0xRRGGBB
// (a VGA's DAC keeps 6 bits a gun, an EGA's palette registers 2).
using ShownColour = std::uint32_t (*)(std::uint32_t);

// At most `colours` entries for the pixels, by median cut: the colours,
// gathered to 6 bits a gun (no adapter shows finer) and weighted by their
// pixels, start as one box; the box whose colours
// spread most (squared error about their mean) is halved along the side
// they spread most, at the cut that leaves the least error along it,
// until there are `colours` boxes or none holds two colours. Each box
// gives its weighted mean as the adapter shows it; boxes that come out
// the same colour give one entry. The same pixels in any order give the
// same palette.
std::vector<std::uint32_t> MedianCutPalette(std::span<const std::uint32_t> pixels, int colours, ShownColour shown);

// The frame as indices into the palette (1 to 256 entries): each pixel
// its nearest entry, or with dither the nearest to the pixel plus the
// error its neighbours left, passed on 7/16 ahead, 3/16, 5/16 and 1/16
// below, the rows walked back and forth.
platform::IndexedPicture MapToPalette(const pc::PixelFrame& frame, std::span<const std::uint32_t> palette, bool dither);

}  // namespace tools
