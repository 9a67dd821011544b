// Text articles of any content over any range: empty, reversed, negative,
// past the end of the file. LoadLines must stay inside the 255 records of the
// line store, give every loaded line the length byte 67 and leave the rest
// untouched, hold exactly the range's bytes split into lines at 13 and 14
// (line feeds dropped, 70 characters a line, 255 lines), and give its read
// buffer back to the heap.
#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "platform/program_exit.h"
#include "reader/articles/text_viewer.h"
#include "reader/magazine.h"

namespace {

constexpr std::size_t kRecordChars = 70;

struct ModelLine {
  std::array<std::uint8_t, kRecordChars> chars{};
  std::size_t length = 0;
};

// The lines the viewer should hold for these bytes of the file.
std::vector<ModelLine> SplitLines(const std::uint8_t* bytes, std::size_t count) {
  std::vector<ModelLine> lines(1);
  bool full = false;
  for (std::size_t i = 0; i < count && !full; ++i) {
    const std::uint8_t c = bytes[i];
    if (c == 13 || c == 14) {
      if (lines.size() == reader::kStoreLines) full = true;
      else lines.emplace_back();
    } else if (c != 10 && lines.back().length < kRecordChars) {
      lines.back().chars[lines.back().length++] = c;
    }
  }
  return lines;
}

std::int32_t ReadInt32(const std::uint8_t* p) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | p[i];
  return static_cast<std::int32_t>(v);
}

std::int32_t ReadInt16(const std::uint8_t* p) { return static_cast<std::int16_t>(p[0] | (p[1] << 8)); }

}  // namespace

// Input: a mode byte; then the range, as two 32-bit offsets when the mode is
// odd and as two 16-bit ones (near the file, often past its end) when it is
// even; then the file's content.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const bool wide = data[0] & 1;
  const std::size_t header = wide ? 9 : 5;
  if (size < header) return 0;
  reader::Magazine magazine;
  magazine.range.RangeStart = wide ? ReadInt32(data + 1) : ReadInt16(data + 1);
  magazine.range.RangeEnd = wide ? ReadInt32(data + 5) : ReadInt16(data + 3);
  const std::uint8_t* content = data + header;
  const std::size_t content_size = size - header;

  const int fd = memfd_create("zavovu_fuzz", 0);
  FUZZ_CHECK(fd >= 0, "memfd_create failed");
  FUZZ_CHECK(write(fd, content, content_size) == static_cast<ssize_t>(content_size), "write failed");
  magazine.file.Handle = fd;

  // The store on the heap at its exact size: a write past it is caught.
  auto store = std::make_unique<reader::LineRecord[]>(reader::kStoreLines);
  std::memset(store.get(), 0xEE, reader::kLineStoreBytes);  // LoadLines must clear it
  reader::TextViewer viewer;
  viewer.LineStore = store.get();
  try {
    reader::LoadLines(magazine.heap, magazine.file, magazine.range, viewer);
  } catch (const platform::ProgramExit&) {
    FUZZ_CHECK(false, "loading a readable file stopped the program");
  }
  close(fd);

  // The bytes read: RangeStart up to RangeEnd - 1, as far as the file goes.
  // A negative start is a position far past the end.
  const std::int64_t start = magazine.range.RangeStart;
  const std::int64_t end = magazine.range.RangeEnd;
  std::size_t first = 0;
  std::size_t count = 0;
  if (start >= 0 && start < end && static_cast<std::size_t>(start) < content_size) {
    first = static_cast<std::size_t>(start);
    count = static_cast<std::size_t>(std::min<std::int64_t>(end, static_cast<std::int64_t>(content_size)) - start);
  }
  const std::vector<ModelLine> want = SplitLines(content + first, count);

  FUZZ_CHECK(viewer.LineCount >= 1 && viewer.LineCount <= reader::kStoreLines, "a line count outside 1-255");
  FUZZ_CHECK(static_cast<std::size_t>(viewer.LineCount) == want.size(), "the wrong number of lines");
  for (int i = 0; i < reader::kStoreLines; ++i) {
    const reader::LineRecord& line = store[static_cast<std::size_t>(i)];
    if (i < viewer.LineCount) {
      FUZZ_CHECK(line.Length == reader::kShownLineLength, "a loaded line's length byte is not 67");
      FUZZ_CHECK(std::memcmp(line.Chars.data(), want[static_cast<std::size_t>(i)].chars.data(), kRecordChars) == 0,
                 "a loaded line holds the wrong characters");
    } else {
      FUZZ_CHECK(line.Length == 0, "a record past the last line has a length");
      for (std::uint8_t c : line.Chars) FUZZ_CHECK(c == 0, "a record past the last line holds characters");
    }
  }
  FUZZ_CHECK(magazine.heap.UsedBytes == 0, "the read buffer was not given back");
  return 0;
}
