// A picture a maker brings, in the colours of the form it is built in:
// kept as it is when they fit, reduced by median cut when they do not,
// with what was done told back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "pc/pixel_frame.h"
#include "platform/snapshot/png_file.h"

namespace tools {

// A picture as read: its pixels in colour, and its own palette and
// indices where the file has 256 colours or fewer.
struct SourcePicture {
  pc::PixelFrame colours;
  std::optional<platform::IndexedPicture> indexed;
};

struct ColourReport {
  int planes = 8;
  std::size_t colours_in = 0;   // distinct colours of the picture
  std::size_t colours_out = 0;  // distinct colours of what is built
  bool reduced = false;
  bool dithered = false;
  bool text_colours_kept = false;  // a byte a pixel, entries 0-15 the text colours
};

// How many different colours the pixels (0xRRGGBB) have.
std::size_t CountColours(std::span<const std::uint32_t> pixels);

// The colours a form of 1, 2, 3, 4 or 8 planes holds: 2, 4, 8, 16, 256.
std::size_t FormColours(int planes);

// The picture of an indexed one, for a caller that has no colour frame.
SourcePicture FromIndexed(const platform::IndexedPicture& picture);

// The picture in at most FormColours(planes) colours, ready for
// BuildPictureProgram: its own palette and indices when they fit;
// otherwise a palette by median cut of the colours the adapter shows (a
// VGA's DAC for 8 planes, the EGA's 64 colours for 2 to 4, black and
// colour 15 for 1) and every pixel mapped to it, dithered if asked.
platform::IndexedPicture FitColours(const SourcePicture& picture, int planes, bool dither, ColourReport* report);

// "61,234 colours in, 256 out (reduced by median cut, dithered); all 256
// entries the picture's own".
std::string DescribeColours(const ColourReport& report);

}  // namespace tools
