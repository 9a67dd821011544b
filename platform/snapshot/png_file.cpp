/*
 * Converts pictures between memory and PNG through two libpng interfaces. To read a file, ReadRows
 * opens it and DecodeRows decodes it with the classic row interface into a DecodedRows, which
 * ReadIndexedPng or ReadPng then turns into indices or colours. To write one, the picture is
 * checked and packed into bytes, then handed to WriteImage, which uses the simplified png_image
 * interface inside ReplaceFile. DecodeRgbaPng uses that simplified interface too, on bytes in
 * memory. Failures come back as false or nullopt with the reason in error.
 */
#include "platform/snapshot/png_file.h"

#include <png.h>
#include <unistd.h>

#include <csetjmp>
#include <cstdio>
#include <memory>
#include <unordered_map>

#include "platform/quote_text.h"
#include "platform/regular_file.h"
#include "platform/snapshot/replace_file.h"

namespace platform {
namespace {

// An index is one byte, so 256 entries, numbered 0 to 255, are the most it can name.
constexpr int kMaxPaletteEntries = 256;

// unique_ptr skips its deleter for a null pointer, so a FileHandle from a failed open never
// reaches fclose.
struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

void SetError(std::string* error, const std::string& text) {
  if (error) *error = text;
}

// Fills error and gives the false that the callers return.
bool Fail(std::string* error, const std::string& text) {
  SetError(error, text);
  return false;
}

// Both sides must be positive before they are cast: a negative int would turn into a huge size_t.
// The exact size match lets WriteFrame hand libpng a buffer that covers each row.
bool FrameIsWellFormed(const pc::PixelFrame& frame) {
  return frame.width > 0 && frame.height > 0 &&
         frame.pixels.size() == static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height);
}

// What the classic reader hands back before the picture is numbered.
struct DecodedRows {
  png_uint_32 width = 0;
  png_uint_32 height = 0;
  bool paletted = false;
  std::vector<std::uint8_t> bytes;  // one index or three RGB bytes a pixel
  std::vector<std::uint32_t> palette;
  // These stay valid only while bytes keeps its buffer, so bytes must not be resized once they are
  // set.
  std::vector<png_bytep> row_pointers;  // into bytes, for libpng
};

// libpng's own reason is kept for the message instead of going to stderr.
void KeepPngError(png_structp png, png_const_charp message) {
  // The pointer is the error string DecodeRows registered, null when its caller wants no message.
  // libpng requires that an error handler not return, hence the jump to the setjmp in DecodeRows.
  if (auto* reason = static_cast<std::string*>(png_get_error_ptr(png))) *reason = message;
  png_longjmp(png, 1);
}

void IgnorePngWarning(png_structp, png_const_charp) {}

// libpng reports errors by longjmp back here; this function holds no
// object with a destructor between setjmp and the libpng calls, so the
// jump skips nothing. Rows and row pointers live in storage the caller owns.
bool DecodeRows(std::FILE* file, const PictureLimits& limits, DecodedRows* out, std::string* error) {
  // The reason lands in the caller's string, which outlives the jump.
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, error, KeepPngError, IgnorePngWarning);
  if (!png) return Fail(error, "out of memory");
  png_infop info = png_create_info_struct(png);
  if (!info) {
    // No info struct exists yet, so null is passed in its place.
    png_destroy_read_struct(&png, nullptr, nullptr);
    return Fail(error, "out of memory");
  }
  // setjmp returns 0 on the direct call and nonzero when KeepPngError jumps back. png and info are
  // set before it and not changed until they are destroyed, so their values still hold after a
  // jump. Any libpng error below lands here, possibly with out half filled.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    // libpng's reason may quote bytes of the file (a chunk's name).
    return Fail(error, "not a readable PNG file (" + (error ? EscapeText(*error) : std::string()) + ")");
  }
  // The header is judged here, against our limits and with our words, not
  // libpng's 1,000,000 a side; reading it allocates nothing of its size.
  png_set_user_limits(png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
  png_init_io(png, file);
  // Reads every chunk up to the first image data, so the size and the palette are known before any
  // pixel is decoded.
  png_read_info(png, info);
  out->width = png_get_image_width(png, info);
  out->height = png_get_image_height(png, info);
  const auto max_side = static_cast<png_uint_32>(limits.max_side);
  // Widening to size_t comes before the multiplication, so the area is not computed in 32 bits.
  // Under kSnapshotLimits, 5000x100 is refused for its side although its 500,000 pixels are well
  // below 16,777,216.
  if (out->width > max_side || out->height > max_side || std::size_t{out->width} * out->height > limits.max_pixels) {
    png_destroy_read_struct(&png, &info, nullptr);
    return Fail(error, "the picture is " + std::to_string(out->width) + "x" + std::to_string(out->height) +
                           "; the limit is " + std::to_string(limits.max_side) + " a side and " +
                           std::to_string(limits.max_pixels) + " pixels");
  }
  const int color_type = png_get_color_type(png, info);
  out->paletted = color_type == PNG_COLOR_TYPE_PALETTE;
  if (out->paletted) {
    png_colorp entries = nullptr;
    int count = 0;
    // entries points into memory libpng owns, so the colours are copied out before the read struct
    // is destroyed.
    png_get_PLTE(png, info, &entries, &count);
    out->palette.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
      // Packs the entry as 0xRRGGBB: red 12h, green 34h, blue 56h give 0x123456.
      out->palette[static_cast<std::size_t>(i)] =
          (std::uint32_t{entries[i].red} << 16) | (std::uint32_t{entries[i].green} << 8) | entries[i].blue;
    }
    png_set_packing(png);  // 1, 2 and 4 bit indices to a byte each
  } else {
    // Together these bring every other colour type to three bytes a pixel: small grey depths widen
    // to 8 bits, 16-bit samples shrink to 8, alpha goes, and grey is repeated as R, G and B.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_strip_alpha(png);
    png_set_gray_to_rgb(png);
  }
  // Lets png_read_image merge the passes of an interlaced file. Like the conversions above, it
  // must be requested before png_read_update_info, which settles the row size read next.
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  const std::size_t row_bytes = png_get_rowbytes(png, info);
  const std::size_t pixel_bytes = out->paletted ? 1 : 3;
  // The readers walk bytes with no padding between rows, so a row must be exactly 1 or 3 bytes a
  // pixel: for 640 pixels, 640 or 1920 bytes.
  if (row_bytes != out->width * pixel_bytes) {
    png_destroy_read_struct(&png, &info, nullptr);
    return Fail(error, "unexpected PNG row layout");
  }
  out->bytes.resize(row_bytes * out->height);
  out->row_pointers.resize(out->height);
  // Row y starts y * row_bytes into the buffer; at 320 RGB pixels a row takes 960 bytes, so row 2
  // starts at byte 1920.
  for (png_uint_32 y = 0; y < out->height; ++y) out->row_pointers[y] = out->bytes.data() + y * row_bytes;
  png_read_image(png, out->row_pointers.data());
  // Reads on to the end of the file's chunks, so a file cut off after its pixels still fails
  // through the setjmp above.
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

std::optional<DecodedRows> ReadRows(const std::string& path, const PictureLimits& limits, std::string* error) {
  std::string why;
  const int fd = OpenRegularFile(path, &why);
  // On success the stream takes over the descriptor, and fclose closes both.
  FileHandle file(fd >= 0 ? ::fdopen(fd, "rb") : nullptr);
  if (!file) {
    // With no stream made, the descriptor is still ours to close.
    if (fd >= 0) ::close(fd);
    SetError(error, QuoteText(path) + ": " + (why.empty() ? "cannot open it" : why));
    return std::nullopt;
  }
  DecodedRows rows;
  if (!DecodeRows(file.get(), limits, &rows, error)) {
    // DecodeRows gives only the reason; the path is put in front here, once for each of its
    // failures.
    if (error) *error = QuoteText(path) + ": " + *error;
    return std::nullopt;
  }
  return rows;
}

// Written through a scratch file renamed over the target when complete:
// libpng itself removes the path it was writing on a failure, which would
// take a user's file (or the link to it) along.
bool WriteImage(const std::string& path, png_image* image, const void* pixels, const void* colormap,
                std::string* error) {
  return ReplaceFile(
      path,
      [&](std::FILE* file, std::string* reason) {
        // The 0 before pixels asks for no conversion to 8 bits, and the 0 after it is the row
        // stride, meaning rows packed tightly. colormap is null except for palette pictures.
        if (png_image_write_to_stdio(image, file, 0, pixels, 0, colormap)) return true;
        *reason = image->message;
        png_image_free(image);
        return false;
      },
      error);
}

// A frame's 0xAARRGGBB pixels as PNG bytes R, G, B (and A, with alpha).
bool WriteFrame(const std::string& path, const pc::PixelFrame& frame, bool alpha, std::string* error) {
  if (!FrameIsWellFormed(frame)) return Fail(error, "no picture to write");
  // Ordered as PNG stores the channels, so taking the first three drops the opacity and taking
  // four keeps it.
  constexpr int kShifts[] = {16, 8, 0, 24};  // R, G, B, A
  const std::size_t channels = alpha ? 4 : 3;
  std::vector<std::uint8_t> bytes;
  bytes.reserve(frame.pixels.size() * channels);
  for (const std::uint32_t pixel : frame.pixels) {
    // The cast keeps the low byte after the shift: 0x80112233 becomes 11h, 22h, 33h and, with
    // alpha, 80h.
    for (std::size_t c = 0; c < channels; ++c) bytes.push_back(static_cast<std::uint8_t>(pixel >> kShifts[c]));
  }
  // The simplified interface needs a zeroed struct with its version set before any other use.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(frame.width);
  image.height = static_cast<png_uint_32>(frame.height);
  image.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
  return WriteImage(path, &image, bytes.data(), nullptr, error);
}

}  // namespace

bool WritePng(const std::string& path, const pc::PixelFrame& frame, std::string* error) {
  return WriteFrame(path, frame, false, error);
}

// The top byte counts here: a frame from ReadPng has 0 there and would come out fully clear, while
// WritePng ignores that byte.
bool WriteRgbaPng(const std::string& path, const pc::PixelFrame& frame, std::string* error) {
  return WriteFrame(path, frame, true, error);
}

std::optional<pc::PixelFrame> DecodeRgbaPng(std::span<const std::uint8_t> png, std::string* error) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  const auto max_side = static_cast<png_uint_32>(kSnapshotLimits.max_side);
  // Only the header has been read at this point, so an oversized picture is turned away before the
  // pixel buffer is allocated. With both sides at most 4096, the area needs no test of its own.
  if (!png_image_begin_read_from_memory(&image, png.data(), png.size()) || image.width > max_side ||
      image.height > max_side) {
    SetError(error, std::string("not a readable PNG (") + image.message + ")");
    png_image_free(&image);
    return std::nullopt;
  }
  image.format = PNG_FORMAT_RGBA;
  // Four bytes a pixel in this format, so at most 67,108,864 bytes at the side limit.
  std::vector<std::uint8_t> rgba(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
    SetError(error, std::string("not a readable PNG (") + image.message + ")");
    png_image_free(&image);
    return std::nullopt;
  }
  pc::PixelFrame frame;
  frame.width = static_cast<int>(image.width);
  frame.height = static_cast<int>(image.height);
  frame.pixels.resize(rgba.size() / 4);
  for (std::size_t i = 0; i < frame.pixels.size(); ++i) {
    const std::uint8_t* p = &rgba[4 * i];
    // The reverse of WriteFrame's packing: bytes 11h, 22h, 33h, 80h become 0x80112233. A PNG
    // without alpha arrives with FFh as its opacity.
    frame.pixels[i] = std::uint32_t{p[3]} << 24 | std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2];
  }
  return frame;
}

bool WriteIndexedPng(const std::string& path, const IndexedPicture& picture, std::string* error) {
  // Meaningless if a side is negative, but the tests below refuse such a side before they compare
  // the area.
  const std::size_t area = static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height);
  if (picture.width <= 0 || picture.height <= 0 || picture.indices.size() != area || picture.palette.empty() ||
      picture.palette.size() > kMaxPaletteEntries) {
    return Fail(error, "no picture to write");
  }
  // With 16 palette entries, 15 is the last index accepted and 16 refuses the whole picture before
  // the target is touched.
  for (const std::uint8_t index : picture.indices) {
    if (index >= picture.palette.size()) return Fail(error, "picture index outside its palette");
  }
  // Three bytes an entry in R, G, B order, matching the colormap format set below; entry n starts
  // at byte 3 * n.
  std::vector<std::uint8_t> colormap;
  for (const std::uint32_t entry : picture.palette) {
    colormap.push_back(static_cast<std::uint8_t>(entry >> 16));
    colormap.push_back(static_cast<std::uint8_t>(entry >> 8));
    colormap.push_back(static_cast<std::uint8_t>(entry));
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(picture.width);
  image.height = static_cast<png_uint_32>(picture.height);
  image.format = PNG_FORMAT_RGB_COLORMAP;
  // Passes the palette's real length, so libpng reads no further than the colormap built above.
  image.colormap_entries = static_cast<png_uint_32>(picture.palette.size());
  return WriteImage(path, &image, picture.indices.data(), colormap.data(), error);
}

std::optional<IndexedPicture> ReadIndexedPng(const std::string& path, std::string* error, const PictureLimits& limits) {
  std::optional<DecodedRows> rows = ReadRows(path, limits, error);
  if (!rows) return std::nullopt;
  IndexedPicture picture;
  picture.width = static_cast<int>(rows->width);
  picture.height = static_cast<int>(rows->height);
  if (rows->paletted) {
    // libpng lets a pixel name an entry past the end of the palette.
    for (const std::uint8_t index : rows->bytes) {
      // This check has to finish before the moves below, which empty rows of both vectors.
      if (index >= rows->palette.size()) {
        SetError(error, QuoteText(path) + ": picture index outside its palette");
        return std::nullopt;
      }
    }
    picture.indices = std::move(rows->bytes);
    picture.palette = std::move(rows->palette);
    return picture;
  }
  // Maps each colour met so far to its place in the palette. Pixels red, blue, red give indices 0,
  // 1, 0 and the palette FF0000h, 0000FFh.
  std::unordered_map<std::uint32_t, std::uint8_t> numbers;
  picture.indices.reserve(rows->bytes.size() / 3);
  for (std::size_t at = 0; at + 2 < rows->bytes.size(); at += 3) {
    const std::uint32_t colour =
        (std::uint32_t{rows->bytes[at]} << 16) | (std::uint32_t{rows->bytes[at + 1]} << 8) | rows->bytes[at + 2];
    auto found = numbers.find(colour);
    if (found == numbers.end()) {
      // Tested before the new number is cast to a byte: a 257th colour would otherwise wrap to 0
      // and pass for the first one.
      if (picture.palette.size() == kMaxPaletteEntries) {
        SetError(error, QuoteText(path) + ": more than 256 colours");
        return std::nullopt;
      }
      found = numbers.emplace(colour, static_cast<std::uint8_t>(picture.palette.size())).first;
      picture.palette.push_back(colour);
    }
    picture.indices.push_back(found->second);
  }
  return picture;
}

std::optional<pc::PixelFrame> ReadPng(const std::string& path, std::string* error, const PictureLimits& limits) {
  std::optional<DecodedRows> rows = ReadRows(path, limits, error);
  if (!rows) return std::nullopt;
  pc::PixelFrame frame;
  frame.width = static_cast<int>(rows->width);
  frame.height = static_cast<int>(rows->height);
  frame.pixels.reserve(static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height));
  if (rows->paletted) {
    for (const std::uint8_t index : rows->bytes) {
      // An index past the palette turns black here, where ReadIndexedPng refuses the picture. In
      // both branches the top byte of the pixel stays 0.
      frame.pixels.push_back(index < rows->palette.size() ? rows->palette[index] : 0);
    }
  } else {
    // Comparing at + 2 with the size, rather than subtracting from it, keeps an empty buffer from
    // wrapping the unsigned bound.
    for (std::size_t at = 0; at + 2 < rows->bytes.size(); at += 3) {
      frame.pixels.push_back((std::uint32_t{rows->bytes[at]} << 16) | (std::uint32_t{rows->bytes[at + 1]} << 8) |
                             rows->bytes[at + 2]);
    }
  }
  return frame;
}

}  // namespace platform
