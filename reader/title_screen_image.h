// The title board as a packed screen image, built from
// content/title_screen.art. It is exactly reader::kTitleScreenImageBytes long: the
// art packs to less and the rest is next-row codes, which change nothing.
#pragma once

#include <cstdint>
#include <span>

#include "reader/screen/packed_image.h"

namespace reader {

extern const std::span<const std::uint8_t> TitleScreenImage;

}  // namespace reader
