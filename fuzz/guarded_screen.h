// A text screen with guard bytes on both sides. The guards are poisoned for
// AddressSanitizer, so a write outside the 2,000 cells stops at the faulting
// instruction, and they hold a pattern that is checked afterwards as well.
#pragma once

#include <sanitizer/asan_interface.h>

#include <array>
#include <cstdint>

#include "fuzz/fuzz_check.h"
#include "reader/screen/text_screen.h"

namespace fuzz {

inline constexpr std::uint8_t kGuardByte = 0xA5;
inline constexpr std::size_t kGuardBytes = 512;

struct alignas(16) GuardedScreen {
  std::array<std::uint8_t, kGuardBytes> Before{};
  reader::TextScreen Screen{};
  std::array<std::uint8_t, kGuardBytes> After{};
};
static_assert(sizeof(reader::TextScreen) % 16 == 0, "guards stay aligned to the shadow granule");

inline void ArmGuards(GuardedScreen& g) {
  g.Before.fill(kGuardByte);
  g.After.fill(kGuardByte);
  ASAN_POISON_MEMORY_REGION(g.Before.data(), g.Before.size());
  ASAN_POISON_MEMORY_REGION(g.After.data(), g.After.size());
}

// Unpoisons the guards and checks that nothing was written into them.
inline void CheckGuards(GuardedScreen& g) {
  ASAN_UNPOISON_MEMORY_REGION(g.Before.data(), g.Before.size());
  ASAN_UNPOISON_MEMORY_REGION(g.After.data(), g.After.size());
  for (std::uint8_t b : g.Before) FUZZ_CHECK(b == kGuardByte, "write before the first cell");
  for (std::uint8_t b : g.After) FUZZ_CHECK(b == kGuardByte, "write past the 2,000th cell");
}

// The guards must be unpoisoned before the memory is reused or freed.
struct ScopedGuards {
  GuardedScreen& g;
  explicit ScopedGuards(GuardedScreen& screen) : g(screen) { ArmGuards(g); }
  ~ScopedGuards() {
    ASAN_UNPOISON_MEMORY_REGION(g.Before.data(), g.Before.size());
    ASAN_UNPOISON_MEMORY_REGION(g.After.data(), g.After.size());
  }
  ScopedGuards(const ScopedGuards&) = delete;
  ScopedGuards& operator=(const ScopedGuards&) = delete;
};

}  // namespace fuzz
