// A picture's pixels as the image stores its lines: one bit a pixel for
// each plane (leftmost pixel in bit 7, each plane line (width + 7) / 8
// bytes, planes 0 upward), or a byte a pixel; and back.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace tools {

// Bytes of one plane line of a picture width pixels wide.
int PlaneLineBytes(int width, int planes);

// Each line's plane lines one after another (planes 1 to 4), or the
// indices as they are (8).
std::vector<std::uint8_t> PackLines(std::span<const std::uint8_t> indices, int width, int height, int planes);

// The indices of the packed lines of PackLines.
std::vector<std::uint8_t> UnpackLines(std::span<const std::uint8_t> packed, int width, int height, int planes);

}  // namespace tools
