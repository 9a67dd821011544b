// Picture program files of any bytes through the builder's extractor (the
// way a built PICSHOW.EXE is checked and its picture taken back out). A file
// is either refused with a reason or gives a consistent picture.
#include <cstdint>
#include <span>
#include <string>

#include "fuzz/fuzz_check.h"
#include "tools/picture_builder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  const auto picture = tools::ExtractPicture(std::span<const std::uint8_t>(data, size), &error);
  if (!picture) {
    FUZZ_CHECK(!error.empty(), "a refused file without a reason");
    return 0;
  }
  FUZZ_CHECK(picture->width > 0 && picture->height > 0, "a picture without pixels");
  FUZZ_CHECK(picture->indices.size() == static_cast<std::size_t>(picture->width) * picture->height,
             "the pixel count does not match the size");
  FUZZ_CHECK(picture->palette.size() == 256, "a picture image without its 256 colours");
  return 0;
}
