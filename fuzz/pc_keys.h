// What a well-formed stream of PC key bytes is: a 0 always comes with one of
// the scan codes the magazine's loops know, on the very next byte.
#pragma once

#include <cstdint>
#include <span>

#include "platform/key_script.h"

namespace fuzz {

inline bool IsKnownScanCode(std::uint8_t code) {
  using platform::ScanCode;
  for (ScanCode known : {ScanCode::kHome, ScanCode::kUp, ScanCode::kPgUp, ScanCode::kLeft, ScanCode::kRight,
                         ScanCode::kEnd, ScanCode::kDown, ScanCode::kPgDn}) {
    if (code == static_cast<std::uint8_t>(known)) return true;
  }
  return false;
}

inline bool IsWellFormedKeyStream(std::span<const std::uint8_t> keys) {
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (keys[i] != 0) continue;
    if (i + 1 >= keys.size() || !IsKnownScanCode(keys[i + 1])) return false;
    ++i;
  }
  return true;
}

}  // namespace fuzz
