// The VGA's 8x16 text font: 256 glyphs in code page 437 order, one byte per
// scan line with bit 7 the leftmost dot. It is read at run time from the
// console font that Debian's console-data package installs.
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

inline constexpr const char* kVgaFontPath = "/usr/share/consolefonts/default8x16.psf.gz";
inline constexpr const char* kVgaFontPackage = "console-data";

using GlyphRows = std::array<std::uint8_t, kGlyphHeight>;

struct VgaFont {
  std::array<GlyphRows, kGlyphCount> glyphs{};
};

// Reads a PC screen font (PSF version 1 or 2), gzip-compressed or plain,
// of at least 256 glyphs of 8x16. Nothing, with a one-line reason in
// error, when the file is missing or not such a font.
std::optional<VgaFont> ReadFontFile(const std::string& path, std::string* error);
// The VGA font where the package installs it; when it cannot be read, the
// reason also names the package to install.
std::optional<VgaFont> LoadVgaFont(std::string* error, const std::string& path = kVgaFontPath);

// The font in the bytes of an uncompressed PSF file.
std::optional<VgaFont> ParsePsfFont(std::span<const std::uint8_t> bytes, std::string* error);

}  // namespace pc
