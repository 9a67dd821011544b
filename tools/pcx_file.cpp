/*
 * Converts between 256-colour PCX bytes and an indexed picture, wholly in memory. Decoding first
 * checks the header, the size limits, the palette mark and a rough bound on the data, and only
 * then allocates and expands the runs, so a refused header costs little. Encoding writes header,
 * lines and palette in file order, coding each line by itself, while the decoder also takes runs
 * that cross lines. Both directions share the constants and the little-endian word helpers.
 */
#include "tools/pcx_file.h"

#include <algorithm>

namespace tools {
namespace {

constexpr std::size_t kHeaderBytes = 128;
// One mark byte and 256 colours of 3 bytes: 1 + 768 = 769.
constexpr std::size_t kPaletteBytes = 769;
constexpr std::uint8_t kManufacturer = 0x0A;
constexpr std::uint8_t kVersion = 5;
constexpr std::uint8_t kRunLength = 1;
constexpr std::uint8_t kPaletteMark = 0x0C;
// A byte with both top bits set is a run code; any other byte is a pixel standing for itself.
constexpr std::uint8_t kRunMark = 0xC0;
constexpr std::uint8_t kRunCount = 0x3F;  // the count bits of a run code, and its longest run

// Low byte first: 3F 01 reads as 0x013F, 319. Nothing is bounds-checked here, so the caller must
// know that at + 1 lies inside the file.
std::uint16_t Word(std::span<const std::uint8_t> file, std::size_t at) {
  return static_cast<std::uint16_t>(file[at] | (file[at + 1] << 8));
}

void PutWord(std::vector<std::uint8_t>& out, std::size_t at, std::uint16_t value) {
  out[at] = static_cast<std::uint8_t>(value & 0xFF);
  out[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

}  // namespace

std::optional<platform::IndexedPicture> DecodePcx(std::span<const std::uint8_t> file, std::string* error,
                                                  const platform::PictureLimits& limits) {
  // Callers may pass a null error when they don't want the reason.
  auto refuse = [error](const std::string& reason) {
    if (error) *error = reason;
    return std::nullopt;
  };
  // The size test comes first because it makes all the fixed header offsets below readable and
  // keeps palette_at from falling before the end of the header.
  if (file.size() < kHeaderBytes + kPaletteBytes || file[0] != kManufacturer) return refuse("not a PCX file");
  if (file[2] != kRunLength || file[3] != 8 || file[65] != 1) return refuse("not a 256-colour PCX file");
  // The header holds inclusive corners, so 0 to 319 is 320 pixels wide. Corners in the wrong order
  // give zero or less and are refused below.
  const int width = Word(file, 8) - Word(file, 4) + 1;
  const int height = Word(file, 10) - Word(file, 6) + 1;
  const std::size_t bytes_per_line = Word(file, 66);
  // A line may be longer than the picture is wide, the rest being padding, but a shorter one would
  // leave pixels without data.
  if (width <= 0 || height <= 0 || bytes_per_line < static_cast<std::size_t>(width)) {
    return refuse("bad PCX picture size");
  }
  // Judged from the header, before anything of the picture's size exists.
  const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  if (width > limits.max_side || height > limits.max_side || pixels > limits.max_pixels) {
    return refuse("the picture is " + std::to_string(width) + "x" + std::to_string(height) + "; the limit is " +
                  std::to_string(limits.max_side) + " a side and " + std::to_string(limits.max_pixels) + " pixels");
  }
  const std::size_t palette_at = file.size() - kPaletteBytes;
  if (file[palette_at] != kPaletteMark) return refuse("PCX file without a 256-colour palette");
  // Two bytes of data give at most a run of 63: a header claiming more
  // lines than that is refused before any is decoded.
  const std::size_t wanted = bytes_per_line * static_cast<std::size_t>(height);
  // The bound is generous, as it grants 63 pixels to every single byte. Data that passes can still
  // run out, so the loop below checks the end at each read.
  if (wanted > (palette_at - kHeaderBytes) * kRunCount) return refuse("PCX picture data ends early");

  platform::IndexedPicture picture;
  picture.width = width;
  picture.height = height;
  for (int i = 0; i < 256; ++i) {
    const std::size_t at = palette_at + 1 + 3 * static_cast<std::size_t>(i);
    picture.palette.push_back((std::uint32_t{file[at]} << 16) | (std::uint32_t{file[at + 1]} << 8) | file[at + 2]);
  }
  // The lines are decoded as one stream, as readers do: a run may cross a
  // line end. Only the picture's own bytes are kept, not a line's padding.
  picture.indices.resize(pixels);
  std::size_t at = kHeaderBytes;
  std::size_t run = 0;
  std::uint8_t value = 0;
  for (std::size_t line = 0; line < static_cast<std::size_t>(height); ++line) {
    std::uint8_t* const out = picture.indices.data() + line * static_cast<std::size_t>(width);
    for (std::size_t x = 0; x < bytes_per_line;) {
      // Fetching a code draws nothing; the loop comes round again with the run set. A run code
      // with count 0 therefore consumes its two bytes and leads straight to the next code.
      if (run == 0) {
        if (at >= palette_at) return refuse("PCX picture data ends early");
        value = file[at++];
        run = 1;
        if ((value & kRunMark) == kRunMark) {
          if (at >= palette_at) return refuse("PCX picture data ends early");
          run = value & kRunCount;
          value = file[at++];
        }
        continue;
      }
      // With width 5, 6 bytes per line and a run of 4 starting at x = 3, take is 3, two pixels are
      // stored, one byte falls in the padding, and the last 1 carries over to the next line.
      const std::size_t take = std::min(run, bytes_per_line - x);
      if (x < static_cast<std::size_t>(width)) {
        std::fill_n(out + x, std::min(take, static_cast<std::size_t>(width) - x), value);
      }
      x += take;
      run -= take;
    }
  }
  return picture;
}

// Expects indices to hold width x height entries, row by row; this is not checked here.
std::vector<std::uint8_t> EncodePcx(const platform::IndexedPicture& picture) {
  std::vector<std::uint8_t> out(kHeaderBytes, 0);
  // Lines are padded to an even length: a width of 5 gives 6 bytes, the last one 0.
  const auto bytes_per_line = static_cast<std::uint16_t>(picture.width + (picture.width & 1));
  out[0] = kManufacturer;
  out[1] = kVersion;
  out[2] = kRunLength;
  out[3] = 8;
  // The left and top corners stay 0 from the zeroed header, so the right and bottom ones are size
  // minus one, which DecodePcx adds back.
  PutWord(out, 8, static_cast<std::uint16_t>(picture.width - 1));
  PutWord(out, 10, static_cast<std::uint16_t>(picture.height - 1));
  PutWord(out, 12, 72);
  PutWord(out, 14, 72);
  out[65] = 1;
  PutWord(out, 66, bytes_per_line);
  PutWord(out, 68, 1);  // colour palette
  for (int y = 0; y < picture.height; ++y) {
    std::vector<std::uint8_t> line(bytes_per_line, 0);
    for (int x = 0; x < picture.width; ++x) {
      line[static_cast<std::size_t>(x)] = picture.indices[static_cast<std::size_t>(y * picture.width + x)];
    }
    for (std::size_t x = 0; x < line.size();) {
      std::size_t run = 1;
      while (x + run < line.size() && run < kRunCount && line[x + run] == line[x]) ++run;
      // A lone pixel of 0xC0 or more would read back as a run code, so it is written as a run of
      // one: 0xC5 becomes C1 C5. Lower lone values go out as one byte.
      if (run > 1 || (line[x] & kRunMark) == kRunMark) out.push_back(static_cast<std::uint8_t>(kRunMark | run));
      out.push_back(line[x]);
      x += run;
    }
  }
  out.push_back(kPaletteMark);
  // A shorter palette is filled up with black, and entries past 256 are not written. The block
  // thus has a fixed 769 bytes, which puts its mark where DecodePcx looks, counting back from the
  // end.
  for (int i = 0; i < 256; ++i) {
    const std::uint32_t rgb =
        i < static_cast<int>(picture.palette.size()) ? picture.palette[static_cast<std::size_t>(i)] : 0;
    out.push_back(static_cast<std::uint8_t>(rgb >> 16));
    out.push_back(static_cast<std::uint8_t>(rgb >> 8));
    out.push_back(static_cast<std::uint8_t>(rgb));
  }
  return out;
}

}  // namespace tools
