// The text viewer's frame, a packed screen image built from
// content/viewer_frame.art: a raised panel over rows 1-23 with the text
// window at rows 4-19, columns 7-73, and the scroll track at columns 74-75.
#pragma once

#include <cstdint>
#include <span>

#include "reader/screen/packed_image.h"

namespace reader {

extern const std::span<const std::uint8_t> ViewerFrameImage;

}  // namespace reader
