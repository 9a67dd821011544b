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
  const std::size_t colours = picture->palette.size();
  FUZZ_CHECK(colours == 2 || colours == 4 || colours == 8 || colours == 16 || colours == 256,
             "a palette of another size than its planes give");
  for (const std::uint8_t index : picture->indices) FUZZ_CHECK(index < colours, "a pixel outside the palette");
  return 0;
}
