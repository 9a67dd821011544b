// Builds the PICSHOW program image around a 320x200 picture of up to 256
// colours, and takes the picture back out of a built image.
//
// The file is an MZ executable with no relocations whose image holds the
// picture header, the palette (entries 0-15 the sixteen text colours), the
// two messages, the working storage, the Hercules CRTC tables, the code
// area and the run-length coded lines from 0F80h. Until a display program
// is assembled into the code area it holds a stub at 07A0h that exits to
// DOS with code 0 (so the file never runs wild on a real machine); the rest
// of the code area is zero.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "pc/colours.h"
#include "platform/snapshot/png_file.h"

namespace tools {

inline constexpr int kPictureWidth = 320;
inline constexpr int kPictureHeight = 200;
inline constexpr std::size_t kExeHeaderBytes = 64;

// The picture with entries 0-15 the text colours. A palette that already
// starts with them is kept as it is; otherwise the colours are renumbered,
// the text colours to their own entries and the others from 16 on in
// order of their old entries. Refused when more than 240 other colours
// are used or the picture is not 320x200.
std::optional<platform::IndexedPicture> FitTextColours(const platform::IndexedPicture& picture, std::string* error);

// Run-length codes of picture lines of width bytes: runs of up to 63 that
// never cross a line end; every value of C0h or more behind a run code.
std::vector<std::uint8_t> EncodeLines(std::span<const std::uint8_t> pixels, int width);

// The whole PICSHOW.EXE.
std::optional<std::vector<std::uint8_t>> BuildPictureProgram(const platform::IndexedPicture& picture,
                                                             std::string* error);

// The byte-per-pixel picture and palette of a built image, its lines
// decoded one by one as the display program paints them.
std::optional<platform::IndexedPicture> ExtractPicture(std::span<const std::uint8_t> exe, std::string* error);

}  // namespace tools
