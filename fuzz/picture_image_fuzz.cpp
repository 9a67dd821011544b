// Picture program files of any bytes through the builder's extractor (the
// way a built PICSHOW.EXE is checked and its picture taken back out). A file
// is either refused with a reason or gives a consistent picture. And the
// same input, read as picture lines, goes the other way: its runs, decoded
// by the rule of the format (a byte of C0h or more is a run of its low six
// bits' count of the next byte), give back every line exactly and never
// cross a line's end; and a whole 320x200 picture tiled from it, built into
// a picture program and taken out again, is the same picture.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "pc/colours.h"
#include "tools/picture_builder.h"

namespace {

void CheckRuns(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return;
  const int width = 1 + (data[0] | (data[1] << 8)) % 640;
  std::vector<std::uint8_t> pixels(data + 2, data + size);
  pixels.resize(pixels.size() / static_cast<std::size_t>(width) * static_cast<std::size_t>(width));
  const std::vector<std::uint8_t> coded = tools::EncodeLines(pixels, width);
  std::vector<std::uint8_t> decoded;
  std::size_t at = 0;
  while (at < coded.size()) {
    const std::uint8_t b = coded[at++];
    std::size_t count = 1;
    std::uint8_t value = b;
    if (b >= 0xC0) {
      FUZZ_CHECK(at < coded.size(), "a run code with no value after it");
      count = b & 0x3F;
      value = coded[at++];
    }
    const std::size_t line_left = static_cast<std::size_t>(width) - decoded.size() % static_cast<std::size_t>(width);
    FUZZ_CHECK(count <= line_left, "a run across a line's end");
    decoded.insert(decoded.end(), count, value);
  }
  FUZZ_CHECK(decoded == pixels, "the runs do not give back the lines");
}

void CheckBuildAndExtract(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return;
  platform::IndexedPicture picture;
  picture.width = tools::kPictureWidth;
  picture.height = tools::kPictureHeight;
  picture.palette.assign(pc::kPcTextColors.begin(), pc::kPcTextColors.end());
  for (int i = 16; i < 256; ++i) picture.palette.push_back(static_cast<std::uint32_t>(i * 0x010101) ^ 0x00FF00);
  picture.indices.resize(static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height));
  for (std::size_t i = 0; i < picture.indices.size(); ++i) picture.indices[i] = data[(i / 3) % size];
  std::string error;
  const auto exe = tools::BuildPictureProgram(picture, &error);
  FUZZ_CHECK(exe.has_value(), "a 320x200 picture of 256 colours was refused");
  const auto back = tools::ExtractPicture(*exe, &error);
  FUZZ_CHECK(back.has_value(), "a built picture program was refused");
  FUZZ_CHECK(back->width == picture.width && back->height == picture.height, "the picture changed its size");
  FUZZ_CHECK(back->indices == picture.indices, "the picture's pixels changed on the way");
  FUZZ_CHECK(back->palette == picture.palette, "the picture's palette changed on the way");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CheckRuns(data, size);
  CheckBuildAndExtract(data, size);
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
