// Expands packed screen images (reader/screen/packed_image.h) onto the cell screen.
#pragma once

#include <cstdint>
#include <span>

#include "reader/screen/packed_image.h"
#include "reader/screen/text_screen.h"

namespace reader {

// Expands length bytes of source onto dest. Never reads past length (nor
// past the source) and never writes past the 2,000th cell; a run whose
// count or character byte lies beyond length is not written.
void ExpandScreenImage(std::span<const std::uint8_t> source, TextScreen& dest, std::uint16_t length);

}  // namespace reader
