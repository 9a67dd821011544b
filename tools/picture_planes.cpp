/*
 * Converts pixels between a byte each and bit-planes; 8 planes mean a byte a pixel and are copied
 * through. PackLines and UnpackLines walk the data in the same order, line by line and plane 0
 * first within a line, with the leftmost pixel in a byte's top bit, so unpacking restores indices
 * that fit the planes. Both take their line length from PlaneLineBytes.
 */
#include "tools/picture_planes.h"

namespace tools {
namespace {

constexpr int kBytePerPixel = 8;

}  // namespace

int PlaneLineBytes(int width, int planes) { return planes == kBytePerPixel ? width : (width + 7) / 8; }

std::vector<std::uint8_t> PackLines(std::span<const std::uint8_t> indices, int width, int height, int planes) {
  if (planes == kBytePerPixel) return {indices.begin(), indices.end()};
  const int line_bytes = PlaneLineBytes(width, planes);
  std::vector<std::uint8_t> packed(static_cast<std::size_t>(line_bytes) * planes * height, 0);
  std::size_t at = 0;
  for (int y = 0; y < height; ++y) {
    for (int plane = 0; plane < planes; ++plane, at += static_cast<std::size_t>(line_bytes)) {
      for (int x = 0; x < width; ++x) {
        // Index 5 at x = 10 sets mask 20h in byte 1 of planes 0 and 2.
        if ((indices[static_cast<std::size_t>(y) * width + x] >> plane) & 1) {
          packed[at + static_cast<std::size_t>(x / 8)] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
        }
      }
    }
  }
  return packed;
}

std::vector<std::uint8_t> UnpackLines(std::span<const std::uint8_t> packed, int width, int height, int planes) {
  if (planes == kBytePerPixel) return {packed.begin(), packed.end()};
  const int line_bytes = PlaneLineBytes(width, planes);
  // Starts at zero because each plane only adds its bit.
  std::vector<std::uint8_t> indices(static_cast<std::size_t>(width) * height, 0);
  std::size_t at = 0;
  for (int y = 0; y < height; ++y) {
    for (int plane = 0; plane < planes; ++plane, at += static_cast<std::size_t>(line_bytes)) {
      for (int x = 0; x < width; ++x) {
        if (packed[at + static_cast<std::size_t>(x / 8)] & (0x80 >> (x % 8))) {
          indices[static_cast<std::size_t>(y) * width + x] |= static_cast<std::uint8_t>(1 << plane);
        }
      }
    }
  }
  return indices;
}

}  // namespace tools
