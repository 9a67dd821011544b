// PCX files of any bytes through the picture builder's reader. A file is
// either refused with a reason, or read into a consistent picture of 256
// colours that the builder's own writer and this reader carry through
// unchanged.
#include <cstdint>
#include <span>
#include <string>

#include "fuzz/fuzz_check.h"
#include "tools/pcx_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  const auto picture = tools::DecodePcx(std::span<const std::uint8_t>(data, size), &error);
  if (!picture) {
    FUZZ_CHECK(!error.empty(), "a refused picture without a reason");
    return 0;
  }
  FUZZ_CHECK(picture->width > 0 && picture->height > 0, "a picture without pixels");
  FUZZ_CHECK(picture->indices.size() == static_cast<std::size_t>(picture->width) * picture->height,
             "the pixel count does not match the size");
  FUZZ_CHECK(picture->palette.size() == 256, "a 256-colour file without 256 colours");

  const auto again = tools::DecodePcx(tools::EncodePcx(*picture), &error);
  FUZZ_CHECK(again.has_value(), "the reader refuses what the writer wrote");
  FUZZ_CHECK(again->width == picture->width && again->height == picture->height, "the size changed on the way");
  FUZZ_CHECK(again->indices == picture->indices, "the pixels changed on the way");
  FUZZ_CHECK(again->palette == picture->palette, "the palette changed on the way");
  return 0;
}
