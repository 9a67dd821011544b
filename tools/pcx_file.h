// 256-colour PCX files: one 8-bit plane, run-length coded lines, and the
// palette in the last 769 bytes (0Ch, then 256 x red, green, blue).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/snapshot/png_file.h"

namespace tools {

std::optional<platform::IndexedPicture> DecodePcx(std::span<const std::uint8_t> file, std::string* error);
std::vector<std::uint8_t> EncodePcx(const platform::IndexedPicture& picture);

}  // namespace tools
