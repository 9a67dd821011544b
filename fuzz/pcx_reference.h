// A second reading of 256-colour PCX files, written from the format's
// description and not from the builder's reader, which the pcx_file target
// holds that reader to: a wrong run length, plane count or palette offset
// in either shows as a difference.
//
// The format, as ZSoft's description gives it:
//   header, 128 bytes: 0 manufacturer 0Ah; 2 encoding, 1 = run-length;
//     3 bits per pixel of a plane; 4, 6, 8, 10 Xmin, Ymin, Xmax, Ymax
//     (little-endian words, edges inclusive); 65 colour planes; 66 bytes
//     per line of one plane (even, at least the width's worth).
//   data: each scan line is every plane's line in turn, and all lines form
//     one stream of codes. A byte whose two top bits are set is a count (its
//     low six bits) for the byte after it; any other byte is one pixel byte.
//   a 256-colour file (8 bits, 1 plane) ends in 0Ch and 768 bytes of
//     palette, red, green and blue for each entry.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace fuzzref {

struct Pcx256 {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;      // width x height, the padding dropped
  std::array<std::uint32_t, 256> rgb{};  // 0xRRGGBB
};

// The picture, or nothing for a file that is no 256-colour PCX, whose
// data ends before its last line does, or that is larger than the limits.
inline std::optional<Pcx256> ReadPcx256(std::span<const std::uint8_t> file, int max_side, std::size_t max_pixels) {
  constexpr std::size_t kHeader = 128;
  constexpr std::size_t kTail = 1 + 3 * 256;
  if (file.size() < kHeader + kTail) return std::nullopt;
  const auto word = [&](std::size_t at) { return static_cast<int>(file[at]) + 256 * static_cast<int>(file[at + 1]); };
  const bool rle = file[2] == 1;
  const int bits = file[3];
  const int planes = file[65];
  const int bytes_per_plane_line = word(66);
  if (file[0] != 0x0A || !rle || bits != 8 || planes != 1) return std::nullopt;
  Pcx256 out;
  out.width = word(8) - word(4) + 1;
  out.height = word(10) - word(6) + 1;
  if (out.width < 1 || out.height < 1 || bytes_per_plane_line < out.width) return std::nullopt;
  if (out.width > max_side || out.height > max_side) return std::nullopt;
  if (static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) > max_pixels) return std::nullopt;

  const std::span<const std::uint8_t> tail = file.last(kTail);
  if (tail[0] != 0x0C) return std::nullopt;
  for (std::size_t entry = 0; entry < 256; ++entry) {
    const std::uint8_t* c = &tail[1 + 3 * entry];
    out.rgb[entry] = static_cast<std::uint32_t>(c[0]) * 0x10000 + static_cast<std::uint32_t>(c[1]) * 0x100 + c[2];
  }

  // The codes, one at a time: a count left over carries into the next line.
  const std::span<const std::uint8_t> codes = file.subspan(kHeader, file.size() - kHeader - kTail);
  std::size_t next = 0;
  int repeat = 0;
  std::uint8_t byte = 0;
  const auto pixel_byte = [&]() -> std::optional<std::uint8_t> {
    while (repeat == 0) {
      if (next == codes.size()) return std::nullopt;
      const std::uint8_t code = codes[next++];
      if (code >= 0xC0) {
        if (next == codes.size()) return std::nullopt;
        repeat = code - 0xC0;
        byte = codes[next++];
      } else {
        repeat = 1;
        byte = code;
      }
    }
    --repeat;
    return byte;
  };
  out.pixels.reserve(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
  for (int y = 0; y < out.height; ++y) {
    for (int x = 0; x < bytes_per_plane_line; ++x) {
      const std::optional<std::uint8_t> value = pixel_byte();
      if (!value) return std::nullopt;
      if (x < out.width) out.pixels.push_back(*value);
    }
  }
  return out;
}

}  // namespace fuzzref
