#include "tools/picture_builder.h"

#include <algorithm>
#include <map>
#include <string_view>

#include "pc/machine/dos_loader.h"
#include "pc/machine/hercules_card.h"
#include "picshow/image_layout.h"

namespace tools {

namespace {

using namespace picshow;

constexpr std::uint32_t kFileTagValue = 0x0001A7CE;
constexpr std::string_view kSignatureText = "Lumenprismatica 6.0";
constexpr std::string_view kNoCardText = "No graphics card available\r\n$";
constexpr std::string_view kWrongCardText = "Inappropriate video card\r\n$";
// jmp near 07A0h, from the end of this three-byte instruction.
constexpr std::array<std::uint8_t, 3> kEntryJumpBytes = {0xE9, 0x9D, 0x07};
// mov ax, 4C00h / int 21h: back to DOS with code 0.
constexpr std::array<std::uint8_t, 5> kExitStub = {0xB8, 0x00, 0x4C, 0xCD, 0x21};
constexpr std::uint16_t kBytePerPixelPlanes = 8;
constexpr std::size_t kMaxRun = 63;
constexpr std::size_t kPageBytes = 512;
constexpr std::uint16_t kStackSegment = 0x00D7;
constexpr std::uint16_t kStackPointer = 0x0200;
constexpr std::uint16_t kRelocationTableOffset = 0x1C;

void PutWord(std::vector<std::uint8_t>& out, std::size_t at, std::uint16_t value) {
  out[at] = static_cast<std::uint8_t>(value & 0xFF);
  out[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

template <std::size_t N>
void PutBytes(std::vector<std::uint8_t>& out, std::size_t at, const std::array<std::uint8_t, N>& bytes) {
  std::copy(bytes.begin(), bytes.end(), out.begin() + static_cast<std::ptrdiff_t>(at));
}

void PutText(std::vector<std::uint8_t>& out, std::size_t at, std::string_view text) {
  std::copy(text.begin(), text.end(), out.begin() + static_cast<std::ptrdiff_t>(at));
}

std::uint16_t WordAt(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

bool StartsWithTextColours(const platform::IndexedPicture& picture) {
  return picture.palette.size() >= pc::kPcTextColors.size() &&
         std::equal(pc::kPcTextColors.begin(), pc::kPcTextColors.end(), picture.palette.begin());
}

std::vector<std::uint8_t> MzHeader(std::size_t file_bytes) {
  std::vector<std::uint8_t> header(kExeHeaderBytes, 0);
  header[0] = 'M';
  header[1] = 'Z';
  PutWord(header, 2, static_cast<std::uint16_t>(file_bytes % kPageBytes));
  PutWord(header, 4, static_cast<std::uint16_t>((file_bytes + kPageBytes - 1) / kPageBytes));
  PutWord(header, 6, 0);  // no relocations
  PutWord(header, 8, kExeHeaderBytes / kParagraph);
  PutWord(header, 10, 0);       // the stack lies inside the image: no extra memory needed
  PutWord(header, 12, 0xFFFF);  // but take all there is, as DOS programs do
  PutWord(header, 14, kStackSegment);
  PutWord(header, 16, kStackPointer);
  PutWord(header, 20, 0);  // IP
  PutWord(header, 22, 0);  // CS
  PutWord(header, 24, kRelocationTableOffset);
  return header;
}

}  // namespace

std::optional<platform::IndexedPicture> FitTextColours(const platform::IndexedPicture& picture, std::string* error) {
  auto refuse = [error](const std::string& reason) {
    if (error) *error = reason;
    return std::nullopt;
  };
  if (picture.width != kPictureWidth || picture.height != kPictureHeight) {
    return refuse("the picture must be 320x200, not " + std::to_string(picture.width) + "x" +
                  std::to_string(picture.height));
  }
  for (const std::uint8_t index : picture.indices) {
    if (index >= picture.palette.size()) return refuse("a pixel's colour lies outside the palette");
  }
  if (StartsWithTextColours(picture)) {
    platform::IndexedPicture kept = picture;
    kept.palette.resize(kPaletteEntries, 0);
    return kept;
  }
  std::vector<bool> used(picture.palette.size(), false);
  for (const std::uint8_t index : picture.indices) used[index] = true;
  std::map<std::uint32_t, std::uint8_t> entry_of;
  platform::IndexedPicture fitted;
  fitted.width = picture.width;
  fitted.height = picture.height;
  fitted.palette.assign(pc::kPcTextColors.begin(), pc::kPcTextColors.end());
  for (std::size_t i = 0; i < pc::kPcTextColors.size(); ++i) entry_of[pc::kPcTextColors[i]] = static_cast<std::uint8_t>(i);
  std::vector<std::uint8_t> renumber(picture.palette.size(), 0);
  for (std::size_t old = 0; old < picture.palette.size(); ++old) {
    if (!used[old]) continue;
    const std::uint32_t colour = picture.palette[old];
    auto found = entry_of.find(colour);
    if (found == entry_of.end()) {
      if (fitted.palette.size() == kPaletteEntries) return refuse("more than 240 colours besides the text colours");
      found = entry_of.emplace(colour, static_cast<std::uint8_t>(fitted.palette.size())).first;
      fitted.palette.push_back(colour);
    }
    renumber[old] = found->second;
  }
  fitted.palette.resize(kPaletteEntries, 0);
  fitted.indices.reserve(picture.indices.size());
  for (const std::uint8_t index : picture.indices) fitted.indices.push_back(renumber[index]);
  return fitted;
}

std::vector<std::uint8_t> EncodeLines(std::span<const std::uint8_t> pixels, int width) {
  std::vector<std::uint8_t> out;
  const auto line_bytes = static_cast<std::size_t>(width);
  for (std::size_t line = 0; line + line_bytes <= pixels.size(); line += line_bytes) {
    for (std::size_t x = 0; x < line_bytes;) {
      const std::uint8_t value = pixels[line + x];
      std::size_t run = 1;
      while (x + run < line_bytes && run < kMaxRun && pixels[line + x + run] == value) ++run;
      const bool needs_code = (value & kRunCodeMark) == kRunCodeMark;
      if (run == 1 && !needs_code) {
        out.push_back(value);
      } else if (run == 2 && !needs_code) {
        out.push_back(value);
        out.push_back(value);
      } else {
        out.push_back(static_cast<std::uint8_t>(kRunCodeMark | run));
        out.push_back(value);
      }
      x += run;
    }
  }
  return out;
}

std::optional<std::vector<std::uint8_t>> BuildPictureProgram(const platform::IndexedPicture& source,
                                                             std::string* error) {
  const std::optional<platform::IndexedPicture> picture = FitTextColours(source, error);
  if (!picture) return std::nullopt;

  std::vector<std::uint8_t> image(kDataStart, 0);
  PutBytes(image, kEntryJump, kEntryJumpBytes);
  PutWord(image, kFileTag, static_cast<std::uint16_t>(kFileTagValue & 0xFFFF));
  PutWord(image, kFileTag + 2, static_cast<std::uint16_t>(kFileTagValue >> 16));
  PutWord(image, kDataOffset.offset, kDataOffsetBase);
  PutWord(image, kWidth.offset, kPictureWidth);
  PutWord(image, kHeight.offset, kPictureHeight);
  PutWord(image, kBytesPerLine.offset, kPictureWidth);
  PutWord(image, kPlanes.offset, kBytePerPixelPlanes);
  PutWord(image, kEncoding.offset, kRunLengthEncoding);
  PutText(image, kSignature, kSignatureText);
  for (std::size_t i = 0; i < kPaletteEntries; ++i) {
    const std::uint32_t rgb = picture->palette[i];
    image[kPalette + 3 * i] = static_cast<std::uint8_t>(rgb >> 16);
    image[kPalette + 3 * i + 1] = static_cast<std::uint8_t>(rgb >> 8);
    image[kPalette + 3 * i + 2] = static_cast<std::uint8_t>(rgb);
  }
  PutText(image, kNoCardMessage, kNoCardText);
  PutText(image, kWrongCardMessage, kWrongCardText);
  PutWord(image, kAdapterKind.offset, 0xFFFF);
  PutBytes(image, kHerculesTextTable, pc::kHerculesTextCrtc);
  PutBytes(image, kHerculesGraphicsTable, pc::kHerculesGraphicsCrtc);
  PutBytes(image, kCodeStart, kExitStub);

  const std::vector<std::uint8_t> data = EncodeLines(picture->indices, kPictureWidth);
  image.insert(image.end(), data.begin(), data.end());
  std::vector<std::uint8_t> file = MzHeader(kExeHeaderBytes + image.size());
  file.insert(file.end(), image.begin(), image.end());
  return file;
}

std::optional<platform::IndexedPicture> ExtractPicture(std::span<const std::uint8_t> exe, std::string* error) {
  auto refuse = [error](const std::string& reason) {
    if (error) *error = reason;
    return std::nullopt;
  };
  const auto image = pc::ExecutableImage(exe, error);
  if (!image) return std::nullopt;
  if (image->size() < kDataStart) return refuse("too short for a picture image");
  const auto width = static_cast<std::int16_t>(WordAt(*image, kWidth.offset));
  const auto height = static_cast<std::int16_t>(WordAt(*image, kHeight.offset));
  const auto bytes_per_line = static_cast<std::int16_t>(WordAt(*image, kBytesPerLine.offset));
  const auto planes = static_cast<std::int16_t>(WordAt(*image, kPlanes.offset));
  if (planes <= 4) return refuse("only byte-per-pixel pictures can be taken out");
  if (width <= 0 || height <= 0 || bytes_per_line < width) return refuse("bad picture size in the header");

  platform::IndexedPicture picture;
  picture.width = width;
  picture.height = height;
  for (std::size_t i = 0; i < kPaletteEntries; ++i) {
    const std::size_t at = kPalette + 3 * i;
    picture.palette.push_back((std::uint32_t{(*image)[at]} << 16) | (std::uint32_t{(*image)[at + 1]} << 8) |
                              (*image)[at + 2]);
  }
  const bool run_length = WordAt(*image, kEncoding.offset) == kRunLengthEncoding;
  std::size_t at = kDataStart;
  std::vector<std::uint8_t> line(static_cast<std::size_t>(bytes_per_line));
  for (int y = 0; y < height; ++y) {
    std::size_t x = 0;
    while (x < line.size()) {
      if (at >= image->size()) return refuse("the picture data ends early");
      std::uint8_t value = (*image)[at++];
      std::size_t count = 1;
      if (run_length && (value & kRunCodeMark) == kRunCodeMark) {
        if (at >= image->size()) return refuse("the picture data ends early");
        count = value & kRunCountMask;
        value = (*image)[at++];
      }
      for (std::size_t n = 0; n < count; ++n, ++x) {
        if (x < line.size()) line[x] = value;
      }
    }
    picture.indices.insert(picture.indices.end(), line.begin(), line.begin() + width);
  }
  return picture;
}

}  // namespace tools
