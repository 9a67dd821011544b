// A graphics picture as a monitor would show it: the mode's own pixels in
// 24-bit colour, and the shape of the screen they were stretched over.
#pragma once

#include <cstdint>
#include <vector>

namespace pc {

struct PixelFrame {
  int width = 0;
  int height = 0;
  // 0xRRGGBB per pixel, row after row.
  std::vector<std::uint32_t> pixels;
  // The picture filled a 4:3 monitor whatever its resolution.
  int aspect_x = 4;
  int aspect_y = 3;
};

}  // namespace pc
