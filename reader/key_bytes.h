// The PC key bytes the title board's loops act on. A key without a
// character code comes as 0 followed by its scan code.
#pragma once

#include <cstdint>

namespace reader {

inline constexpr std::uint8_t kKeyExtended = 0;
inline constexpr std::uint8_t kKeyCtrlC = 3;
inline constexpr std::uint8_t kKeyEnter = 13;
inline constexpr std::uint8_t kKeyEsc = 27;

inline constexpr std::uint8_t kScanUp = 72;
inline constexpr std::uint8_t kScanLeft = 75;
inline constexpr std::uint8_t kScanRight = 77;
inline constexpr std::uint8_t kScanDown = 80;

}  // namespace reader
