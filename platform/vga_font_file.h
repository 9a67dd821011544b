// The VGA font as this host has it: the console font that Debian's
// console-data package installs, read at run time (gzip-compressed or
// plain) by the window and by the pictures of the screen.
#pragma once

#include <optional>
#include <string>

#include "pc/vga_font.h"

namespace platform {

inline constexpr const char* kVgaFontPath = "/usr/share/consolefonts/default8x16.psf.gz";
inline constexpr const char* kVgaFontPackage = "console-data";

// Reads a PC screen font (PSF version 1 or 2), gzip-compressed or plain,
// of at least 256 glyphs of 8x16. Nothing, with a one-line reason in
// error, when the file is missing or not such a font.
std::optional<pc::VgaFont> ReadFontFile(const std::string& path, std::string* error);
// The VGA font where the package installs it; when it cannot be read, the
// reason also names the package to install.
std::optional<pc::VgaFont> LoadVgaFont(std::string* error, const std::string& path = kVgaFontPath);

}  // namespace platform
