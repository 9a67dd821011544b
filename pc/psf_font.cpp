// The PC screen font format (PSF 1 and 2) read from its bytes. Apart from
// the file reader so a build without zlib (the browser) can use it too.
#include <cstring>

#include "pc/vga_font.h"

namespace pc {
namespace {

constexpr std::uint8_t kPsf1Magic[] = {0x36, 0x04};
constexpr std::uint8_t kPsf2Magic[] = {0x72, 0xB5, 0x4A, 0x86};
constexpr std::size_t kPsf1HeaderBytes = 4;
constexpr std::size_t kPsf2HeaderBytes = 32;

std::uint32_t ReadLe32(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
         static_cast<std::uint32_t>(bytes[at + 2]) << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

bool Fail(std::string* error, const std::string& reason) {
  if (error) *error = reason;
  return false;
}

// Copies 256 glyphs of one byte per row from the glyph table at offset.
std::optional<VgaFont> TakeGlyphs(std::span<const std::uint8_t> bytes, std::size_t offset, std::string* error) {
  const std::size_t needed = static_cast<std::size_t>(kGlyphCount) * kGlyphHeight;
  if (offset > bytes.size() || bytes.size() - offset < needed) {
    Fail(error, "the font file ends inside its glyph table");
    return std::nullopt;
  }
  VgaFont font;
  for (int code = 0; code < kGlyphCount; ++code) {
    std::memcpy(font.glyphs[code].data(), bytes.data() + offset + static_cast<std::size_t>(code) * kGlyphHeight,
                kGlyphHeight);
  }
  return font;
}

}  // namespace

std::optional<VgaFont> ParsePsfFont(std::span<const std::uint8_t> bytes, std::string* error) {
  if (bytes.size() >= kPsf1HeaderBytes && bytes[0] == kPsf1Magic[0] && bytes[1] == kPsf1Magic[1]) {
    // PSF1: 256 or 512 glyphs, 8 dots wide; the mode byte says which, and
    // the first 256 are the code page either way. Then bytes per glyph.
    const std::uint8_t glyph_bytes = bytes[3];
    if (glyph_bytes != kGlyphHeight) {
      Fail(error, "the font has " + std::to_string(glyph_bytes) + " scan lines, not 16");
      return std::nullopt;
    }
    return TakeGlyphs(bytes, kPsf1HeaderBytes, error);
  }
  if (bytes.size() >= kPsf2HeaderBytes && std::memcmp(bytes.data(), kPsf2Magic, sizeof kPsf2Magic) == 0) {
    const std::uint32_t header_bytes = ReadLe32(bytes, 8);
    const std::uint32_t glyph_count = ReadLe32(bytes, 16);
    const std::uint32_t glyph_bytes = ReadLe32(bytes, 20);
    const std::uint32_t height = ReadLe32(bytes, 24);
    const std::uint32_t width = ReadLe32(bytes, 28);
    if (width != kGlyphWidth || height != kGlyphHeight || glyph_bytes != kGlyphHeight) {
      Fail(error, "the font's glyphs are " + std::to_string(width) + "x" + std::to_string(height) + ", not 8x16");
      return std::nullopt;
    }
    if (glyph_count < kGlyphCount) {
      Fail(error, "the font has " + std::to_string(glyph_count) + " glyphs, not 256");
      return std::nullopt;
    }
    return TakeGlyphs(bytes, header_bytes, error);
  }
  Fail(error, "not a PC screen font (PSF)");
  return std::nullopt;
}

}  // namespace pc
