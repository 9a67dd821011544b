// 256-colour PCX files: one 8-bit plane, run-length coded lines, and the
// palette in the last 769 bytes (0Ch, then 256 x red, green, blue).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/snapshot/png_file.h"
#include "tools/picture_builder.h"

namespace tools {

// A picture past limits (the picture builder's, by default) is refused
// from its header, before its pixels are allocated.
std::optional<platform::IndexedPicture> DecodePcx(std::span<const std::uint8_t> file, std::string* error,
                                                  const platform::PictureLimits& limits = kPictureLimits);
std::vector<std::uint8_t> EncodePcx(const platform::IndexedPicture& picture);

}  // namespace tools
