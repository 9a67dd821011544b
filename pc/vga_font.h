// The VGA's 8x16 text font: 256 glyphs in code page 437 order, one byte per
// scan line with bit 7 the leftmost dot, as a PC screen font file holds
// it; where the file comes from is the host's business.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace pc {

inline constexpr int kGlyphCount = 256;
inline constexpr int kGlyphWidth = 8;
inline constexpr int kGlyphHeight = 16;

using GlyphRows = std::array<std::uint8_t, kGlyphHeight>;

struct VgaFont {
  std::array<GlyphRows, kGlyphCount> glyphs{};
};

// The font in the bytes of an uncompressed PSF file.
std::optional<VgaFont> ParsePsfFont(std::span<const std::uint8_t> bytes, std::string* error);

}  // namespace pc
