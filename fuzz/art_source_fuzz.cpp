// Art sources of any bytes. A source either fails with a line inside it and
// a reason, or gives an art that packs into an image the magazine's expander
// turns back into exactly the drawn cells, on blanks in 07h everywhere else.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "fuzz/guarded_screen.h"
#include "reader/screen/screen_image.h"
#include "tools/art_source.h"
#include "tools/screen_packer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view source(reinterpret_cast<const char*>(data), size);
  tools::ArtError error;
  const auto art = tools::ParseArt(source, &error);
  if (!art) {
    const auto lines = static_cast<int>(std::count(source.begin(), source.end(), '\n')) + 1;
    FUZZ_CHECK(error.line >= 0 && error.line <= lines, "a failure is placed outside the source");
    FUZZ_CHECK(!error.message.empty(), "a failure without a reason");
    return 0;
  }
  FUZZ_CHECK(art->rows >= 0 && art->rows <= tools::kArtRows, "more rows than a screen");
  for (int row = art->rows + 1; row <= tools::kArtRows; ++row) {
    for (int col = 1; col <= tools::kArtColumns; ++col) {
      FUZZ_CHECK(!art->at(row, col).drawn, "a cell drawn below the art's rows");
    }
  }

  const auto image = tools::PackScreenImage(*art);
  FUZZ_CHECK(image.size() <= 0xFFFF, "an image longer than the expander's length");
  fuzz::GuardedScreen target;
  target.Screen.fill({32, tools::kClearedAttr});
  {
    fuzz::ScopedGuards guards(target);
    reader::ExpandScreenImage(image, target.Screen, static_cast<std::uint16_t>(image.size()));
    fuzz::CheckGuards(target);
  }
  for (int row = 1; row <= tools::kArtRows; ++row) {
    for (int col = 1; col <= tools::kArtColumns; ++col) {
      const tools::ArtCell& want = art->at(row, col);
      const reader::Cell got = target.Screen[(row - 1) * tools::kArtColumns + (col - 1)];
      const std::uint8_t ch = want.drawn ? want.ch : 32;
      const std::uint8_t attr = want.drawn ? want.attr : tools::kClearedAttr;
      if (got.Char != ch || got.Attr != attr) {
        std::fprintf(stderr, "row %d col %d: art (%02X, %02X), expanded (%02X, %02X)\n", row, col, ch, attr, got.Char,
                     got.Attr);
        FUZZ_CHECK(false, "the expanded image differs from the art");
      }
    }
  }
  return 0;
}
