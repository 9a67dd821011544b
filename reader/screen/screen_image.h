// Packed screen images: a byte code for whole screens. Bytes 0-15 set the
// foreground, 16-23 the background, 24 starts the next row, 25 n is a run
// of n+1 spaces, 26 n c a run of n+1 characters c, 27 toggles blink, 28-31
// do nothing, and 32-255 are characters.
#pragma once

#include <cstdint>
#include <span>

#include "reader/screen/text_screen.h"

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

// Expands length bytes of source onto dest. Never reads past length (nor
// past the source) and never writes past the 2,000th cell; a run whose
// count or character byte lies beyond length is not written.
void ExpandScreenImage(std::span<const std::uint8_t> source, TextScreen& dest, std::uint16_t length);

}  // namespace reader
