// Packs an art source into the packed screen image byte code that the
// magazine expands onto a cleared screen (blanks in 07h). Cells the art
// leaves alone come out as such blanks; trailing ones are not written.
#pragma once

#include <cstdint>
#include <vector>

#include "pc/attribute.h"
#include "tools/art_source.h"

namespace tools {

inline constexpr std::uint8_t kClearedAttr = pc::kNormalAttribute;

std::vector<std::uint8_t> PackScreenImage(const Art& art);

}  // namespace tools
