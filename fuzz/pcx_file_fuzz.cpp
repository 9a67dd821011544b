// PCX files of any bytes through the picture builder's reader, held to a
// reading written apart from it (fuzz/pcx_reference.h): the reader refuses
// exactly the files that one refuses, and reads every other into the same
// size, pixels and palette. What it reads also survives the builder's own
// writer and the reader again unchanged.
#include <algorithm>
#include <cstdint>
#include <span>
#include <string>

#include "fuzz/fuzz_check.h"
#include "fuzz/pcx_reference.h"
#include "tools/pcx_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> file(data, size);
  const platform::PictureLimits& limits = tools::kPictureLimits;
  std::string error;
  const auto picture = tools::DecodePcx(file, &error, limits);
  const auto expected = fuzzref::ReadPcx256(file, limits.max_side, limits.max_pixels);
  if (!picture) {
    FUZZ_CHECK(!error.empty(), "a refused picture without a reason");
    FUZZ_CHECK(!expected, "a 256-colour PCX refused");
    return 0;
  }
  FUZZ_CHECK(expected.has_value(), "a file that is no readable 256-colour PCX was read");
  FUZZ_CHECK(picture->width == expected->width && picture->height == expected->height, "the size read is wrong");
  FUZZ_CHECK(picture->indices == expected->pixels, "the pixels read are wrong");
  FUZZ_CHECK(std::equal(picture->palette.begin(), picture->palette.end(), expected->rgb.begin(), expected->rgb.end()),
             "the palette read is wrong");

  const auto again = tools::DecodePcx(tools::EncodePcx(*picture), &error, limits);
  FUZZ_CHECK(again.has_value(), "the reader refuses what the writer wrote");
  FUZZ_CHECK(again->width == picture->width && again->height == picture->height, "the size changed on the way");
  FUZZ_CHECK(again->indices == picture->indices, "the pixels changed on the way");
  FUZZ_CHECK(again->palette == picture->palette, "the palette changed on the way");
  return 0;
}
