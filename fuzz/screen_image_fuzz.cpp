// Packed screen images of any bytes and any stated length. The expander must
// stay inside the 2,000 cells, never read past the stated length, never
// depend on what the screen held before, and write nothing for length 0.
#include <sanitizer/asan_interface.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "fuzz/guarded_screen.h"
#include "reader/screen/screen_image.h"

namespace {

void FillScreen(reader::TextScreen& screen, std::uint8_t seed) {
  for (std::size_t i = 0; i < screen.size(); ++i) {
    screen[i] = {static_cast<std::uint8_t>(seed + i), static_cast<std::uint8_t>(seed ^ (i >> 3))};
  }
}

}  // namespace

// Input: two bytes of stated length (little endian), then the image.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const auto length = static_cast<std::uint16_t>(data[0] | (data[1] << 8));
  std::vector<std::uint8_t> image(data + 2, data + size);
  const std::size_t readable = length < image.size() ? length : image.size();
  // Bytes past the stated length are poisoned: reading one is a finding.
  if (readable < image.size()) ASAN_POISON_MEMORY_REGION(image.data() + readable, image.size() - readable);

  // The same image onto two screens of different contents: every cell ends
  // either as it was on both or with the same value on both.
  fuzz::GuardedScreen first;
  fuzz::GuardedScreen second;
  FillScreen(first.Screen, 0x11);
  FillScreen(second.Screen, 0x77);
  const reader::TextScreen first_before = first.Screen;
  const reader::TextScreen second_before = second.Screen;
  {
    fuzz::ScopedGuards g1(first);
    fuzz::ScopedGuards g2(second);
    reader::ExpandScreenImage(image, first.Screen, length);
    reader::ExpandScreenImage(image, second.Screen, length);
    fuzz::CheckGuards(first);
    fuzz::CheckGuards(second);
  }
  ASAN_UNPOISON_MEMORY_REGION(image.data(), image.size());

  for (std::size_t i = 0; i < first.Screen.size(); ++i) {
    const reader::Cell a = first.Screen[i];
    const reader::Cell b = second.Screen[i];
    const bool a_kept = a.Char == first_before[i].Char && a.Attr == first_before[i].Attr;
    const bool b_kept = b.Char == second_before[i].Char && b.Attr == second_before[i].Attr;
    const bool same = a.Char == b.Char && a.Attr == b.Attr;
    FUZZ_CHECK(same || (a_kept && b_kept), "the result depends on the screen's old contents");
    if (readable == 0) FUZZ_CHECK(a_kept && b_kept, "an empty image wrote a cell");
  }
  return 0;
}
