// PNG files of any bytes through the picture reader. A file is either
// refused with a reason or read into a consistent picture: the pixel count
// matches the size, there are at most 256 colours, and every pixel names one.
#include <sys/mman.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "platform/snapshot/png_file.h"

namespace {

// Chunk checksums put right, so that mutations reach past libpng's CRC
// test into the chunks themselves.
std::vector<std::uint8_t> WithGoodChecksums(const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> png(data, data + size);
  std::size_t at = 8;  // after the signature
  while (at + 12 <= png.size()) {
    const std::uint32_t length = (std::uint32_t{png[at]} << 24) | (std::uint32_t{png[at + 1]} << 16) |
                                 (std::uint32_t{png[at + 2]} << 8) | png[at + 3];
    if (length > png.size() - at - 12) break;
    const std::size_t crc_at = at + 8 + length;
    const auto crc = static_cast<std::uint32_t>(crc32(0, png.data() + at + 4, static_cast<uInt>(length + 4)));
    png[crc_at] = static_cast<std::uint8_t>(crc >> 24);
    png[crc_at + 1] = static_cast<std::uint8_t>(crc >> 16);
    png[crc_at + 2] = static_cast<std::uint8_t>(crc >> 8);
    png[crc_at + 3] = static_cast<std::uint8_t>(crc);
    at = crc_at + 4;
  }
  return png;
}

// The reader takes a path; the bytes go into an anonymous file in memory.
std::string InMemoryFile(const std::uint8_t* data, std::size_t size, int& fd) {
  fd = memfd_create("png_fuzz", 0);
  FUZZ_CHECK(fd >= 0, "memfd_create failed");
  for (std::size_t written = 0; written < size;) {
    const ssize_t n = write(fd, data + written, size - written);
    FUZZ_CHECK(n > 0, "write to the memory file failed");
    written += static_cast<std::size_t>(n);
  }
  return "/proc/self/fd/" + std::to_string(fd);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  int fd = -1;
  const std::vector<std::uint8_t> png = WithGoodChecksums(data, size);
  const std::string path = InMemoryFile(png.data(), png.size(), fd);

  std::string error;
  const auto picture = platform::ReadIndexedPng(path, &error);
  if (!picture) {
    FUZZ_CHECK(!error.empty(), "a refused picture without a reason");
  } else {
    FUZZ_CHECK(picture->width > 0 && picture->height > 0, "a picture without pixels");
    FUZZ_CHECK(picture->indices.size() == static_cast<std::size_t>(picture->width) * picture->height,
               "the pixel count does not match the size");
    FUZZ_CHECK(!picture->palette.empty() && picture->palette.size() <= 256, "not 1 to 256 colours");
    for (std::uint8_t index : picture->indices) {
      FUZZ_CHECK(index < picture->palette.size(), "a pixel names a colour the palette lacks");
    }
    for (std::uint32_t rgb : picture->palette) FUZZ_CHECK(rgb <= 0xFFFFFF, "a colour beyond 24 bits");
  }

  error.clear();
  const auto frame = platform::ReadPng(path, &error);
  if (!frame) FUZZ_CHECK(!error.empty(), "a refused picture without a reason");
  close(fd);
  return 0;
}
