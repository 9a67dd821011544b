// PNG files of pictures: written from a PixelFrame in 24-bit colour, read
// back either as colour indices with their palette (pictures of up to 256
// colours, as the picture builder takes them) or as plain RGB.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "pc/pixel_frame.h"

namespace platform {

// A picture of palette indices, one byte a pixel, row after row.
struct IndexedPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> indices;
  // 0xRRGGBB per entry; at most 256 entries.
  std::vector<std::uint32_t> palette;
};

// Writes the frame as an 8-bit RGB PNG. False, with a reason in error,
// when the frame is malformed or the file cannot be written.
bool WritePng(const std::string& path, const pc::PixelFrame& frame, std::string* error);

// Writes the frame as an 8-bit RGBA PNG: the top byte of each pixel is its
// opacity (0 clear, FFh opaque).
bool WriteRgbaPng(const std::string& path, const pc::PixelFrame& frame, std::string* error);

// Writes indices and palette as a palette PNG (the indices kept as they are).
bool WriteIndexedPng(const std::string& path, const IndexedPicture& picture, std::string* error);

// The largest picture a reader takes: its sides and its area, checked
// from the header before anything of its size is allocated.
struct PictureLimits {
  int max_side = 0;
  std::size_t max_pixels = 0;
};
// Far beyond any picture or window snapshot of ours.
inline constexpr PictureLimits kSnapshotLimits{4096, std::size_t{4096} * 4096};

// Both readers take only a regular file, and refuse a picture beyond the
// limits before its rows are allocated.
//
// Reads a PNG of up to 256 colours. A palette PNG keeps its own indices and
// palette; any other PNG is numbered colour by colour in order of first
// appearance, and is refused when it holds more than 256 colours.
std::optional<IndexedPicture> ReadIndexedPng(const std::string& path, std::string* error,
                                             const PictureLimits& limits = kSnapshotLimits);

// Reads any PNG as 8-bit RGB (alpha dropped).
std::optional<pc::PixelFrame> ReadPng(const std::string& path, std::string* error,
                                      const PictureLimits& limits = kSnapshotLimits);

// Decodes a PNG held in memory (one the build embedded) with its opacity
// in the top byte of each pixel, as WriteRgbaPng takes it.
std::optional<pc::PixelFrame> DecodeRgbaPng(std::span<const std::uint8_t> png, std::string* error);

}  // namespace platform
