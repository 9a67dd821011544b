// Builds the PICSHOW program image around a picture, and takes the picture
// back out of a built image.
//
// The file is an MZ executable with no relocations whose image holds the
// picture header, the palette, the two messages, the working storage, the
// Hercules CRTC tables, the 8086 display program at 07A0h (assembled from
// picshow/display_program.asm at build time) and the picture's lines from
// 0F80h, run-length coded or raw.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "pc/colours.h"
#include "picshow/image_layout.h"
#include "platform/snapshot/png_file.h"

namespace tools {

// The picture PICSHOW.EXE carries.
inline constexpr int kPictureWidth = 320;
inline constexpr int kPictureHeight = 200;
inline constexpr std::size_t kExeHeaderBytes = 64;
// The header's fields are signed words.
inline constexpr int kMaxSide = 0x7FFF;
// DOS loads the program at the first free paragraph, about 64 KB up, and
// must find room for the whole image below 640 KB.
inline constexpr std::size_t kMaxImageBytes = 0x90000;
// The longest run of the run-length coding: its count is 6 bits.
inline constexpr std::size_t kMaxRun = 63;
// The most pixels a picture could have and still fit: a two-byte run codes
// at most 63 bytes of a one-plane line, 8 pixels each, so each byte of the
// room DOS leaves for the lines holds at most 252 pixels. The picture
// readers refuse a larger picture from its header, before decoding it.
inline constexpr platform::PictureLimits kPictureLimits{kMaxSide,
                                                        (kMaxImageBytes - picshow::kDataStart) / 2 * kMaxRun * 8};

// The assembled display program (embedded at build time).
extern const std::span<const std::uint8_t> DisplayProgram;

// How the picture is stored: 1 plane (two colours, 8 pixels a byte), 2 to
// 4 bit-planes (4 to 16 colours, each plane line (width + 7) / 8 bytes),
// or 8 (a byte a pixel, 256 colours); run-length coded or raw.
struct PictureForm {
  int planes = 8;
  bool raw = false;
};

// The header fields as the image stores them.
struct PictureHeader {
  std::uint16_t width = kPictureWidth;
  std::uint16_t height = kPictureHeight;
  std::uint16_t bytes_per_line = kPictureWidth;
  std::uint16_t planes = 8;
  std::uint16_t encoding = 2;
};

// For 8 planes: entries 0-15 the text colours where the picture leaves
// room. A palette that already starts with them is kept as it is; a
// picture of at most 240 other colours is renumbered, the text colours to
// their own entries and the others from 16 on in order of their old
// entries; one of more than 240 other colours keeps its own palette in
// all 256 entries (the display program loads every entry into the DAC).
// Refused only for a pixel outside its palette.
std::optional<platform::IndexedPicture> FitTextColours(const platform::IndexedPicture& picture, std::string* error);

// Run-length codes of lines of width bytes: runs of up to 63 that never
// cross a line end; every value of C0h or more behind a run code.
std::vector<std::uint8_t> EncodeLines(std::span<const std::uint8_t> pixels, int width);

// The whole PICSHOW.EXE with the given header, palette (up to 256 entries,
// 0xRRGGBB; the rest zero) and data as they are: for made-up images.
std::vector<std::uint8_t> AssemblePictureProgram(const PictureHeader& header, std::span<const std::uint32_t> palette,
                                                 std::span<const std::uint8_t> data);

// The whole PICSHOW.EXE for a picture in a form, or nothing with the limit
// it breaks in error.
std::optional<std::vector<std::uint8_t>> BuildPictureProgram(const platform::IndexedPicture& picture,
                                                             const PictureForm& form, std::string* error);
inline std::optional<std::vector<std::uint8_t>> BuildPictureProgram(const platform::IndexedPicture& picture,
                                                                    std::string* error) {
  return BuildPictureProgram(picture, PictureForm{}, error);
}

// The picture and its palette (2, 4, 8, 16 or 256 entries as the planes
// give) of a built image of any form, its lines decoded one by one as the
// display program paints them.
std::optional<platform::IndexedPicture> ExtractPicture(std::span<const std::uint8_t> exe, std::string* error);

}  // namespace tools
