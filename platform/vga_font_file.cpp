/*
 * Unpacks a font file into memory through zlib, up to a size limit, and has pc::ParsePsfFont make
 * the font. ReadFontFile reports the bare reason of a failure; LoadVgaFont wraps that in advice on
 * what to install. Both accept a null error.
 */
#include "platform/vga_font_file.h"

#include <zlib.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace platform {
namespace {

// Console fonts are a few kilobytes; anything far larger is not one.
constexpr std::size_t kMaxFontFileBytes = 1 << 20;

bool Fail(std::string* error, const std::string& reason) {
  if (error) *error = reason;
  return false;
}

}  // namespace

std::optional<pc::VgaFont> ReadFontFile(const std::string& path, std::string* error) {
  // gzread passes files that are not compressed through unchanged.
  gzFile file = gzopen(path.c_str(), "rb");
  if (!file) {
    // An errno of 0 would be worded as success, so the text for a missing file is used instead.
    Fail(error, "cannot open the font " + path + ": " + std::strerror(errno ? errno : ENOENT));
    return std::nullopt;
  }
  std::vector<std::uint8_t> bytes;
  std::uint8_t block[4096];
  bool too_big = false;
  int n = 0;
  while ((n = gzread(file, block, sizeof block)) > 0) {
    bytes.insert(bytes.end(), block, block + n);
    // The limit counts unpacked bytes, so a small file that expands enormously stops at most one
    // block past it.
    if (bytes.size() > kMaxFontFileBytes) {
      too_big = true;
      break;
    }
  }
  int zerr = Z_OK;
  const char* zmessage = gzerror(file, &zerr);
  // zlib owns the message and frees it in gzclose, so it is copied before the file is closed.
  const std::string reason = (n < 0 && zmessage) ? zmessage : "";
  gzclose(file);
  if (n < 0) {
    Fail(error, "cannot read the font " + path + ": " + reason);
    return std::nullopt;
  }
  if (too_big) {
    Fail(error, "the font " + path + " is too large to be a console font");
    return std::nullopt;
  }
  std::string parse_error;
  auto font = pc::ParsePsfFont(bytes, &parse_error);
  if (!font) Fail(error, path + ": " + parse_error);
  return font;
}

std::optional<pc::VgaFont> LoadVgaFont(std::string* error, const std::string& path) {
  std::string reason;
  auto font = ReadFontFile(path, &reason);
  if (!font) {
    Fail(error, "the VGA text font is missing or unreadable (" + reason + "); install the Debian package " +
                    std::string(kVgaFontPackage) + " (apt-get install " + kVgaFontPackage + ")");
  }
  return font;
}

}  // namespace platform
