// Art sources: whole text screens written so a person can edit them. A
// source has three sections:
//
//   [palette]            one line per colour key: a key character, "=",
//   a = 0E               and the attribute as two hex digits; a key is any
//   R = 8C               printable ASCII character but a space
//   [chars]              up to 25 lines of up to 80 characters in UTF-8,
//   ▄▀▀▄ MAIN            each a code page 437 glyph
//   [colors]             the same grid of colour keys; a space marks a cell
//   aaaa RRRR            the art leaves alone
//
// Lines starting with "#" before the first section are comments. A cell
// with a colour key and no character (a short chars line) is a blank.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tools {

inline constexpr int kArtColumns = 80;
inline constexpr int kArtRows = 25;

struct ArtCell {
  bool drawn = false;  // the art sets this cell
  std::uint8_t ch = 32;
  std::uint8_t attr = 0x07;
};

struct Art {
  std::array<ArtCell, kArtColumns * kArtRows> cells{};
  int rows = 0;  // rows the source gives, the rest undrawn

  ArtCell& at(int row, int col) { return cells[(row - 1) * kArtColumns + (col - 1)]; }  // 1-based
  const ArtCell& at(int row, int col) const { return cells[(row - 1) * kArtColumns + (col - 1)]; }
};

struct ArtError {
  int line = 0;  // 1-based line of the source, 0 for the source as a whole
  std::string message;
};

std::optional<Art> ParseArt(std::string_view source, ArtError* error);

// A screen's source is some 7 KB; its comments have no set length, so a
// file is read up to this, far beyond any screen.
inline constexpr std::size_t kMaxArtSourceBytes = std::size_t{1} << 20;

// Reads and parses a file, a regular one of at most kMaxArtSourceBytes;
// the error names the file (quoted) and line.
std::optional<Art> LoadArtFile(const std::string& path, std::string* error);

}  // namespace tools
