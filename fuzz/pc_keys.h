// What a well-formed stream of PC key bytes is: a 0 always comes with one of
// the scan codes the PC platform gives, on the very next byte: the movement
// keys the magazine's loops know, and Insert, Delete and Ctrl-2, which a user
// may press.
#pragma once

#include <cstdint>
#include <span>

#include "platform/headless/key_script.h"

namespace fuzz {

inline constexpr std::uint8_t kScanCtrl2 = 3;
inline constexpr std::uint8_t kScanInsert = 82;
inline constexpr std::uint8_t kScanDelete = 83;

inline bool IsKnownScanCode(std::uint8_t code) {
  if (code == kScanCtrl2 || code == kScanInsert || code == kScanDelete) return true;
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
