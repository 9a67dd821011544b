// The title board as a packed screen image, built from
// content/title_screen.art. It is exactly kTitleScreenImageBytes long: the
// art packs to less and the rest is next-row codes, which change nothing.
#pragma once

#include <cstdint>
#include <span>

namespace reader {

inline constexpr std::uint16_t kTitleScreenImageBytes = 1303;

extern const std::span<const std::uint8_t> TitleScreenImage;

}  // namespace reader
