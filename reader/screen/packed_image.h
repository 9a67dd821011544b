// Packed screen images: a byte code for whole text screens, expanded onto a
// cleared screen. Bytes 0-15 set the foreground, 16-23 the background, 24
// starts the next row, 25 n is a run of n+1 spaces, 26 n c a run of n+1
// characters c, 27 toggles blink, 28-31 do nothing, and 32-255 are
// characters. The magazine carries two such images of fixed sizes; the
// build reads the sizes from here too.
#pragma once

#include <cstdint>

namespace reader {

enum PackedCode : std::uint8_t {
  kPackForegroundFirst = 0,
  kPackBackgroundFirst = 16,
  kPackNextRow = 24,
  kPackSpaceRun = 25,
  kPackCharRun = 26,
  kPackToggleBlink = 27,
  kPackFirstChar = 32,
};

// The longest run one code writes: its count byte n stands for n+1.
inline constexpr int kPackMaxRun = 256;

// The title board and the text viewer's frame, each padded with next-row
// codes (which change nothing) to exactly this many bytes.
inline constexpr std::uint16_t kTitleScreenImageBytes = 1303;
inline constexpr std::uint16_t kViewerFrameImageBytes = 442;

}  // namespace reader
