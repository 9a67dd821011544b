// Pictures of our own for the picture builder's colour fitting: a
// byte-per-pixel picture that uses all 256 entries for colours of its
// own, and a true-colour "photo" of a sunset over hills with film grain,
// tens of thousands of colours.
#pragma once

#include <cmath>
#include <cstdint>

#include "pc/pixel_frame.h"
#include "platform/snapshot/png_file.h"

namespace made_pictures {

// 256 colours, none of them a text colour, on the DAC's 6-bit grid: a
// wheel of hues in rings of light.
inline platform::IndexedPicture OwnColours(int width, int height) {
  platform::IndexedPicture picture;
  picture.width = width;
  picture.height = height;
  for (std::uint32_t i = 0; i < 256; ++i) {
    const std::uint32_t hue = i % 32;
    const std::uint32_t ring = i / 32;
    const std::uint32_t red = (hue * 2 + ring) % 64;
    const std::uint32_t green = (63 - hue * 2 + ring * 3) % 64;
    const std::uint32_t blue = (ring * 8 + 1 + hue % 4) % 64;
    auto widen = [](std::uint32_t six) { return (six << 2) | (six >> 4); };
    picture.palette.push_back((widen(red) << 16) | (widen(green) << 8) | widen(blue));
  }
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const int dx = x - width / 2;
      const int dy = y - height / 2;
      const double angle = std::atan2(dy, dx) / (2 * M_PI) + 0.5;
      const int ring = static_cast<int>(std::sqrt(dx * dx + dy * dy)) / 12 % 8;
      picture.indices.push_back(static_cast<std::uint8_t>(ring * 32 + static_cast<int>(angle * 32) % 32));
    }
  }
  return picture;
}

// A sunset: a sky from violet to orange, a sun with its glow, two ranges
// of hills, a lake that mirrors the sky, and grain over all of it.
inline pc::PixelFrame Photo(int width, int height) {
  pc::PixelFrame frame;
  frame.width = width;
  frame.height = height;
  auto clamp = [](double v) { return static_cast<std::uint32_t>(v < 0 ? 0 : v > 255 ? 255 : v); };
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const double u = static_cast<double>(x) / width;
      const double v = static_cast<double>(y) / height;
      const double horizon = 0.62;
      const double sky_v = v < horizon ? v / horizon : (2 * horizon - v) / horizon;  // the lake mirrors the sky
      double r = 70 + 180 * sky_v;
      double g = 30 + 120 * sky_v * sky_v;
      double b = 120 - 70 * sky_v;
      const double sun = std::hypot(u - 0.7, (sky_v - 0.8) * 0.7);
      const double glow = std::exp(-sun * 9);
      r += 90 * glow;
      g += 80 * glow;
      b += 30 * glow;
      if (sun < 0.06) r = 255, g = 235, b = 170;
      const double far_hill = 0.52 + 0.05 * std::sin(u * 9 + 1) + 0.02 * std::sin(u * 23);
      const double near_hill = 0.58 + 0.04 * std::sin(u * 5 + 2) + 0.015 * std::sin(u * 31);
      if (v < horizon && v > far_hill) r = 90 - 40 * v, g = 50 + 30 * u, b = 90;
      if (v < horizon && v > near_hill) r = 40 + 30 * u, g = 60 + 20 * std::sin(u * 40), b = 50;
      if (v >= horizon) {
        const double ripple = 0.85 + 0.15 * std::sin(y * 1.7 + std::sin(x * 0.05) * 3);
        r *= ripple, g *= ripple, b = b * ripple + 20;
      }
      const double grain = static_cast<double>((static_cast<unsigned>(x * 7919 + y * 104729) * 2654435761u) >> 27) - 16;
      frame.pixels.push_back((clamp(r + grain) << 16) | (clamp(g + grain) << 8) | clamp(b + grain));
    }
  }
  return frame;
}

}  // namespace made_pictures
