// What a well-formed stream of PC key bytes is: a 0 always comes with one of
// the scan codes the PC platform gives (pc/keys.h), on the very next byte.
#pragma once

#include <cstdint>
#include <span>

#include "pc/keys.h"

namespace fuzz {

inline bool IsWellFormedKeyStream(std::span<const std::uint8_t> keys) {
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (keys[i] != 0) continue;
    if (i + 1 >= keys.size() || !pc::IsKnownScanCode(keys[i + 1])) return false;
    ++i;
  }
  return true;
}

}  // namespace fuzz
