// The sizes the magazine's heap blocks fix, which its build tools and fuzz
// targets must respect too: what does not fit here is never shown.
#pragma once

#include <cstddef>
#include <cstdint>

namespace reader {

// An ANSI page is read whole into a block of this size; a longer range is cut.
inline constexpr std::size_t kAnsiPageBytes = 16000;

// The text viewer keeps this many lines of an article and shows this many
// characters of each in its window.
inline constexpr int kViewerStoreLines = 255;
inline constexpr std::uint8_t kViewerLineChars = 67;

}  // namespace reader
