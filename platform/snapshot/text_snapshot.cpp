/*
 * Turns a text screen's cells into upper-case hex, one line per row, and back into bytes. The
 * parser walks the layout the formatter lays down. The writer builds the whole dump in memory
 * before ReplaceFile calls back for it.
 */
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/snapshot/replace_file.h"
#include "platform/snapshot/snapshot.h"

namespace platform {

std::string FormatTextSnapshot(pc::TextMemory cells) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(kTextSnapshotBytes);
  for (int row = 0; row < pc::kTextRows; ++row) {
    for (int col = 0; col < pc::kTextColumns; ++col) {
      // Two bytes a cell: row 1, column 2 of 80 starts at (80 + 2) * 2 = 164.
      const int at = (row * pc::kTextColumns + col) * 2;
      for (int byte = 0; byte < 2; ++byte) {
        out += kHex[cells[at + byte] >> 4];
        out += kHex[cells[at + byte] & 0x0F];
      }
    }
    out += '\n';
  }
  return out;
}

std::optional<std::string> ParseTextSnapshot(const std::string& text) {
  // Lower-case digits give -1, so they fail the parse.
  auto nibble = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  std::string bytes;
  std::size_t pos = 0;
  for (int row = 0; row < pc::kTextRows; ++row) {
    for (int i = 0; i < pc::kTextColumns * 2; ++i) {
      // A pair needs both digits, so a text cut mid-pair fails here.
      if (pos + 1 >= text.size()) return std::nullopt;
      const int high = nibble(text[pos]);
      const int low = nibble(text[pos + 1]);
      if (high < 0 || low < 0) return std::nullopt;
      // "B0" gives 11 * 16 + 0 = 176.
      bytes += static_cast<char>(high * 16 + low);
      pos += 2;
    }
    if (pos >= text.size() || text[pos] != '\n') return std::nullopt;
    ++pos;
  }
  // Text after the last row's newline is ignored.
  return bytes;
}

bool IsPngName(const std::string& path) {
  constexpr std::string_view kPng = ".png";
  // The length test comes first, as the unsigned subtraction would wrap on a shorter path. Case
  // counts: ".PNG" does not match.
  return path.size() >= kPng.size() && path.compare(path.size() - kPng.size(), kPng.size(), kPng) == 0;
}

bool WriteTextSnapshot(const std::string& path, std::optional<pc::TextMemory> text, std::string* error) {
  if (!text) {
    if (error) *error = "no text screen to write";
    return false;
  }
  const std::string dump = FormatTextSnapshot(*text);
  return ReplaceFile(
      path,
      [&](std::FILE* file, std::string* reason) {
        if (std::fwrite(dump.data(), 1, dump.size(), file) == dump.size()) return true;
        *reason = std::strerror(errno);
        return false;
      },
      error);
}

}  // namespace platform
