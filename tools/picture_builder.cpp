/*
 * Wraps an indexed picture in a DOS executable that displays it, and reads such an executable back
 * into a picture. Building checks the form and size, fits the colours to the plane count, packs
 * the pixels into plane lines, codes each line unless raw is asked for, and lays the parts at
 * fixed offsets behind an MZ header. Extraction reads the same offsets and undoes the coding and
 * packing. A function that refuses its input returns nothing and puts the reason in error, if the
 * caller gave one.
 */
#include "tools/picture_builder.h"

#include <algorithm>
#include <map>
#include <string_view>

#include "pc/machine/dos_loader.h"
#include "pc/machine/hercules_card.h"
#include "picshow/image_layout.h"
#include "tools/picture_planes.h"

namespace tools {

namespace {

using namespace picshow;

constexpr std::string_view kSignatureText = "Lumenprismatica 6.0";
// A '$' ends a string for DOS's print call, int 21h function 9, so each message must keep its own;
// without it that call prints on into the bytes that follow.
constexpr std::string_view kNoCardText = "No graphics card available\r\n$";
constexpr std::string_view kWrongCardText = "Inappropriate video card\r\n$";
// jmp near 07A0h, from the end of this three-byte instruction.
constexpr std::array<std::uint8_t, 3> kEntryJumpBytes = {0xE9, 0x9D, 0x07};
constexpr std::uint16_t kBytePerPixelPlanes = 8;
constexpr std::uint16_t kRawEncoding = 1;
constexpr std::size_t kPageBytes = 512;
// Segment 00D7h starts at D70h in the image, and 0200h above that is F70h: the stack grows down
// from there, just under the picture lines at F80h.
constexpr std::uint16_t kStackSegment = 0x00D7;
constexpr std::uint16_t kStackPointer = 0x0200;
constexpr std::uint16_t kRelocationTableOffset = 0x1C;
// The display program normalises its read pointer once a line, after the
// line, so a line starts at an offset below 16 plus the previous line's
// bytes and must end below 64 KB: two lines together stay below 64 KB - 16.
constexpr std::size_t kMaxLineData = (0x10000 - 16) / 2 - 1;

// Words go low byte first, as the 8086 and the MZ header store them. The buffer must already reach
// past at + 1, since nothing here grows it.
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
  // Bytes used in the last 512-byte page, where 0 stands for a full one, then the page count
  // rounded up: a file of 1025 bytes gives 1 and 3, one of 1024 gives 0 and 2.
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

// For 1 to 4 planes: at most 2, 4, 8 or 16 colours. Indices that already
// fit are kept; otherwise the used colours are numbered from 0 in order
// of their old entries. The rest of entries 0-15 are the text colours.
std::optional<platform::IndexedPicture> FitPlaneColours(const platform::IndexedPicture& picture, int planes,
                                                        std::string* error) {
  const std::size_t limit = std::size_t{1} << planes;
  std::vector<bool> used(256, false);
  std::size_t highest = 0;
  for (const std::uint8_t index : picture.indices) {
    if (index >= picture.palette.size()) {
      if (error) *error = "a pixel's colour lies outside the palette";
      return std::nullopt;
    }
    used[index] = true;
    highest = std::max<std::size_t>(highest, index);
  }
  platform::IndexedPicture fitted = picture;
  // With 2 planes the limit is 4: indices 0, 1 and 3 stay as they are, while 2, 9 and 200 go past
  // it and become 0, 1 and 2.
  if (highest >= limit) {
    std::vector<std::uint8_t> renumber(256, 0);
    fitted.palette.clear();
    for (std::size_t old = 0; old < used.size(); ++old) {
      if (!used[old]) continue;
      if (fitted.palette.size() == limit) {
        if (error) {
          *error = "a picture of " + std::to_string(planes) + (planes == 1 ? " plane" : " planes") + " has at most " +
                   std::to_string(limit) + " colours; this one has " +
                   std::to_string(std::count(used.begin(), used.end(), true));
        }
        return std::nullopt;
      }
      renumber[old] = static_cast<std::uint8_t>(fitted.palette.size());
      fitted.palette.push_back(picture.palette[old]);
    }
    for (std::uint8_t& index : fitted.indices) index = renumber[index];
  }
  // Every index is below limit by now, so cutting the palette there loses no colour in use; the
  // loop below then fills it up to entry 15.
  fitted.palette.resize(std::min(fitted.palette.size(), limit));
  for (std::size_t i = fitted.palette.size(); i < pc::kPcTextColors.size(); ++i)
    fitted.palette.push_back(pc::kPcTextColors[i]);
  return fitted;
}

}  // namespace

std::optional<platform::IndexedPicture> FitTextColours(const platform::IndexedPicture& picture, std::string* error) {
  auto refuse = [error](const std::string& reason) {
    if (error) *error = reason;
    return std::nullopt;
  };
  // Checked first because used and renumber below are sized to the palette and indexed by pixel
  // value.
  for (const std::uint8_t index : picture.indices) {
    if (index >= picture.palette.size()) return refuse("a pixel's colour lies outside the palette");
  }
  // The picture with its old indices, its palette brought to 256 entries, serves both early
  // returns: text colours already in place, and too many others to fit.
  platform::IndexedPicture kept = picture;
  kept.palette.resize(kPaletteEntries, 0);
  if (StartsWithTextColours(picture)) return kept;
  std::vector<bool> used(picture.palette.size(), false);
  for (const std::uint8_t index : picture.indices) used[index] = true;
  std::map<std::uint32_t, std::uint8_t> entry_of;
  platform::IndexedPicture fitted;
  fitted.width = picture.width;
  fitted.height = picture.height;
  fitted.palette.assign(pc::kPcTextColors.begin(), pc::kPcTextColors.end());
  // Seeding the map with the text colours sends a pixel of such a colour to an entry in 0-15. The
  // map also lets two old entries of one colour share a new one.
  for (std::size_t i = 0; i < pc::kPcTextColors.size(); ++i)
    entry_of[pc::kPcTextColors[i]] = static_cast<std::uint8_t>(i);
  std::vector<std::uint8_t> renumber(picture.palette.size(), 0);
  for (std::size_t old = 0; old < picture.palette.size(); ++old) {
    if (!used[old]) continue;
    const std::uint32_t colour = picture.palette[old];
    auto found = entry_of.find(colour);
    if (found == entry_of.end()) {
      // The 16 text entries leave 240, so the 241st other colour in use ends the attempt; the
      // half-built picture is dropped and the pixels keep their old indices.
      if (fitted.palette.size() == kPaletteEntries) return kept;  // no room beside the text colours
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

// Takes whole lines only: bytes after the last full line are left out. The width must be above
// zero, as the outer loop advances by it.
std::vector<std::uint8_t> EncodeLines(std::span<const std::uint8_t> pixels, int width) {
  std::vector<std::uint8_t> out;
  const auto line_bytes = static_cast<std::size_t>(width);
  for (std::size_t line = 0; line + line_bytes <= pixels.size(); line += line_bytes) {
    for (std::size_t x = 0; x < line_bytes;) {
      const std::uint8_t value = pixels[line + x];
      // A run stops at the line end, at 63 or at a different value: 100 equal bytes of 07h become
      // a run of 63 and one of 37, written FFh 07h E5h 07h.
      std::size_t run = 1;
      while (x + run < line_bytes && run < kMaxRun && pixels[line + x + run] == value) ++run;
      // A value with both top bits set would read as a run code, so even a single C5h is written
      // as C1h C5h.
      const bool needs_code = (value & kRunCodeMark) == kRunCodeMark;
      if (run == 1 && !needs_code) {
        out.push_back(value);
      } else if (run == 2 && !needs_code) {
        // A code for two equal bytes would also take two bytes, so a pair of plain values gains
        // nothing from one.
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

// Writes the parts at their fixed offsets into a zeroed image, so unused palette entries stay
// zero, then appends the lines and puts the MZ header in front. It tests no limits itself:
// BuildPictureProgram checks the display program's length, the line lengths and the total size
// beforehand.
std::vector<std::uint8_t> AssemblePictureProgram(const PictureHeader& header, std::span<const std::uint32_t> palette,
                                                 std::span<const std::uint8_t> data) {
  std::vector<std::uint8_t> image(kDataStart, 0);
  PutBytes(image, kEntryJump, kEntryJumpBytes);
  const auto image_bytes = static_cast<std::uint32_t>(image.size() + data.size());
  PutWord(image, kImageLength, static_cast<std::uint16_t>(image_bytes & 0xFFFF));
  PutWord(image, kImageLength + 2, static_cast<std::uint16_t>(image_bytes >> 16));
  PutWord(image, kDataOffset.offset, kDataOffsetBase);
  PutWord(image, kWidth.offset, header.width);
  PutWord(image, kHeight.offset, header.height);
  PutWord(image, kBytesPerLine.offset, header.bytes_per_line);
  PutWord(image, kPlanes.offset, header.planes);
  PutWord(image, kEncoding.offset, header.encoding);
  PutText(image, kSignature, kSignatureText);
  for (std::size_t i = 0; i < palette.size() && i < kPaletteEntries; ++i) {
    image[kPalette + 3 * i] = static_cast<std::uint8_t>(palette[i] >> 16);
    image[kPalette + 3 * i + 1] = static_cast<std::uint8_t>(palette[i] >> 8);
    image[kPalette + 3 * i + 2] = static_cast<std::uint8_t>(palette[i]);
  }
  PutText(image, kNoCardMessage, kNoCardText);
  PutText(image, kWrongCardMessage, kWrongCardText);
  PutWord(image, kAdapterKind.offset, 0xFFFF);
  PutBytes(image, kHerculesTextTable, pc::kHerculesTextCrtc);
  PutBytes(image, kHerculesGraphicsTable, pc::kHerculesGraphicsCrtc);
  std::copy(DisplayProgram.begin(), DisplayProgram.end(), image.begin() + kCodeStart);

  image.insert(image.end(), data.begin(), data.end());
  // Grown then copied rather than inserted: GCC 12 sees a false bounds
  // fault in an inlined vector insert here.
  std::vector<std::uint8_t> file = MzHeader(kExeHeaderBytes + image.size());
  file.resize(kExeHeaderBytes + image.size());
  std::copy(image.begin(), image.end(), file.begin() + static_cast<std::ptrdiff_t>(kExeHeaderBytes));
  return file;
}

std::optional<std::vector<std::uint8_t>> BuildPictureProgram(const platform::IndexedPicture& source,
                                                             const PictureForm& form, std::string* error) {
  auto refuse = [error](const std::string& reason) {
    if (error) *error = reason;
    return std::nullopt;
  };
  if (DisplayProgram.size() > std::size_t{kCodeEnd - kCodeStart}) {
    return refuse("the display program is " + std::to_string(DisplayProgram.size()) + " bytes; its area holds " +
                  std::to_string(kCodeEnd - kCodeStart));
  }
  const int planes = form.planes;
  if (planes != 1 && planes != 2 && planes != 3 && planes != 4 && planes != kBytePerPixelPlanes) {
    return refuse("planes must be 1, 2, 3, 4 or 8, not " + std::to_string(planes));
  }
  if (source.width < 1 || source.height < 1 || source.width > kMaxSide || source.height > kMaxSide) {
    return refuse("the picture is " + std::to_string(source.width) + "x" + std::to_string(source.height) +
                  "; width and height must be 1 to " + std::to_string(kMaxSide));
  }
  std::optional<platform::IndexedPicture> picture;
  if (planes == kBytePerPixelPlanes) {
    picture = FitTextColours(source, error);
  } else {
    picture = FitPlaneColours(source, planes, error);
  }
  if (!picture) return std::nullopt;

  const int plane_bytes = PlaneLineBytes(picture->width, planes);
  // plane_bytes covers one plane, and a picture line holds them all: 320 pixels in 4 planes make 4
  // x 40 = 160 bytes. The 8-plane form has a single row of bytes, hence the factor 1.
  const std::size_t line_bytes = static_cast<std::size_t>(plane_bytes) * (planes == kBytePerPixelPlanes ? 1 : planes);
  if (line_bytes > kMaxLineData) {
    return refuse("a line of this picture takes " + std::to_string(line_bytes) + " bytes; at most " +
                  std::to_string(kMaxLineData) + " fit (two lines within 64 KB - 16)");
  }
  const std::vector<std::uint8_t> packed = PackLines(picture->indices, picture->width, picture->height, planes);
  std::vector<std::uint8_t> data = packed;
  if (!form.raw) {
    data.clear();
    for (std::size_t line = 0; line < packed.size(); line += line_bytes) {
      const std::span<const std::uint8_t> pixels(packed.data() + line, line_bytes);
      // The width passed is plane_bytes, not line_bytes, so a run ends at each plane's edge and
      // ExtractPicture can decode one plane line at a time.
      const std::vector<std::uint8_t> coded = EncodeLines(pixels, plane_bytes);
      // Coding can lengthen a line: lone values of C0h or more take two bytes each, so 20000 of
      // them with no equal neighbours give 40000 and are refused, although the raw line fits.
      if (coded.size() > kMaxLineData) {
        return refuse("a coded line takes " + std::to_string(coded.size()) + " bytes; at most " +
                      std::to_string(kMaxLineData) + " fit (two lines within 64 KB - 16); try --raw");
      }
      data.insert(data.end(), coded.begin(), coded.end());
    }
  }
  if (kDataStart + data.size() > kMaxImageBytes) {
    return refuse("the image would be " + std::to_string(kDataStart + data.size()) + " bytes; DOS has room for " +
                  std::to_string(kMaxImageBytes));
  }
  PictureHeader header;
  header.width = static_cast<std::uint16_t>(picture->width);
  header.height = static_cast<std::uint16_t>(picture->height);
  header.bytes_per_line = static_cast<std::uint16_t>(plane_bytes);
  header.planes = static_cast<std::uint16_t>(planes);
  header.encoding = form.raw ? kRawEncoding : kRunLengthEncoding;
  return AssemblePictureProgram(header, picture->palette, data);
}

std::optional<platform::IndexedPicture> ExtractPicture(std::span<const std::uint8_t> exe, std::string* error) {
  auto refuse = [error](const std::string& reason) {
    if (error) *error = reason;
    return std::nullopt;
  };
  const auto image = pc::ExecutableImage(exe, error);
  if (!image) return std::nullopt;
  if (image->size() < kDataStart) return refuse("too short for a picture image");
  // Read as signed, so a word of 8000h or more comes out negative and fails the tests below.
  const auto width = static_cast<std::int16_t>(WordAt(*image, kWidth.offset));
  const auto height = static_cast<std::int16_t>(WordAt(*image, kHeight.offset));
  const auto bytes_per_line = static_cast<std::int16_t>(WordAt(*image, kBytesPerLine.offset));
  const auto stored_planes = static_cast<std::int16_t>(WordAt(*image, kPlanes.offset));
  if (width <= 0 || height <= 0) return refuse("bad picture size in the header");
  // Zero and negative counts pass as planar here, and the next line turns them away. A count of 1
  // has a single plane line, and anything above 4 is read as a byte a pixel.
  const bool planar = stored_planes != 1 && stored_planes <= 4;
  if (planar && stored_planes < 2) return refuse("bad plane count in the header");
  const int planes = stored_planes > 4 ? kBytePerPixelPlanes : stored_planes;
  // Plane lines of a planar picture follow from the width; the others are
  // BytesPerLine long and must hold the width.
  const int plane_bytes = planar ? PlaneLineBytes(width, planes) : bytes_per_line;
  // This also stops a negative BytesPerLine, which would otherwise become a huge size for the line
  // buffer below.
  if (!planar && plane_bytes < PlaneLineBytes(width, planes)) return refuse("bad picture size in the header");
  const int plane_lines = planar ? planes : 1;

  platform::IndexedPicture picture;
  picture.width = width;
  picture.height = height;
  const std::size_t entries = planes == kBytePerPixelPlanes ? kPaletteEntries : std::size_t{1} << planes;
  for (std::size_t i = 0; i < entries; ++i) {
    const std::size_t at = kPalette + 3 * i;
    picture.palette.push_back((std::uint32_t{(*image)[at]} << 16) | (std::uint32_t{(*image)[at + 1]} << 8) |
                              (*image)[at + 2]);
  }
  const bool run_length = WordAt(*image, kEncoding.offset) == kRunLengthEncoding;
  // BytesPerLine may exceed what the width needs: for 318 one-byte pixels stored in 320 bytes, the
  // last two bytes of each line are decoded and then dropped.
  const std::size_t kept_bytes = static_cast<std::size_t>(PlaneLineBytes(width, planes));
  std::vector<std::uint8_t> packed;
  std::size_t at = kDataStart;
  std::vector<std::uint8_t> line(static_cast<std::size_t>(plane_bytes));
  // n counts plane lines, so 200 lines of 4 planes take 800 rounds; at carries on across them
  // while x starts at 0 each time.
  for (int n = 0; n < height * plane_lines; ++n) {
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
      // A run past the line end is consumed but not stored: 63 at x = 318 of 320 writes two bytes,
      // and the next line starts with the next code. A count of 0 writes nothing yet uses up its
      // two bytes.
      for (std::size_t i = 0; i < count; ++i, ++x) {
        if (x < line.size()) line[x] = value;
      }
    }
    packed.insert(packed.end(), line.begin(), line.begin() + static_cast<std::ptrdiff_t>(kept_bytes));
  }
  picture.indices = UnpackLines(packed, width, height, planes);
  return picture;
}

}  // namespace tools
