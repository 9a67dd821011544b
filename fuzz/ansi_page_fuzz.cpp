// ANSI page shows over any data file and any range: empty, reversed, past
// the end, longer than the page buffer. A show either stops the program with
// run-time error 100, exactly when the file holds less of the range than
// the buffer takes, or draws the page, takes one key (an extended key
// whole) and puts the screen back as it was. Either way its page buffer is
// given back to the heap.
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "platform/headless/headless_console.h"
#include "platform/program_exit.h"
#include "reader/articles/limits.h"
#include "reader/articles/page_shows.h"
#include "reader/magazine.h"

namespace {

constexpr std::size_t kPageBufferBytes = reader::kAnsiPageBytes;

std::int32_t ReadInt32(const std::uint8_t* p) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | p[i];
  return static_cast<std::int32_t>(v);
}

}  // namespace

// Input: a mode byte (bit 0: two 32-bit offsets, else two 16-bit ones near
// the file; bit 1: the key is an extended one), the range, then the file.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const bool wide = data[0] & 1;
  const bool extended_key = data[0] & 2;
  const std::size_t header = wide ? 9 : 5;
  if (size < header) return 0;
  const std::uint8_t* content = data + header;
  const std::size_t content_size = size - header;

  platform::HeadlessConsole pc(extended_key ? std::vector<std::uint8_t>{0, 72} : std::vector<std::uint8_t>{'x'});
  reader::Magazine magazine;
  reader::AttachScreen(magazine.kit, pc);
  for (std::size_t i = 0; i < magazine.kit.Screen.size(); ++i) {
    magazine.kit.Screen[i] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i >> 4)};
  }
  const reader::ScreenSave before = magazine.kit.Screen;
  if (wide) {
    magazine.range = {ReadInt32(data + 1), ReadInt32(data + 5)};
  } else {
    magazine.range = {static_cast<std::int16_t>(data[1] | (data[2] << 8)),
                      static_cast<std::int16_t>(data[3] | (data[4] << 8))};
  }
  const int fd = memfd_create("zavovu_page_fuzz", 0);
  FUZZ_CHECK(fd >= 0, "memfd_create failed");
  FUZZ_CHECK(write(fd, content, content_size) == static_cast<ssize_t>(content_size), "write failed");
  magazine.file.Handle = fd;

  // What the block read asks for, and what the file has from the start on
  // (the start goes to the seek as an unsigned 32-bit offset).
  const auto count = static_cast<std::uint16_t>(static_cast<std::uint32_t>(magazine.range.RangeEnd) -
                                                static_cast<std::uint32_t>(magazine.range.RangeStart) + 1u);
  const std::size_t wanted = std::min<std::size_t>(count, kPageBufferBytes);
  const std::uint64_t start = static_cast<std::uint32_t>(magazine.range.RangeStart);
  const std::size_t available = start < content_size ? content_size - start : 0;

  bool stopped = false;
  try {
    reader::ShowAnsiPage(magazine.kit, magazine.heap, magazine.file, magazine.range);
  } catch (const platform::ProgramExit& stop) {
    stopped = true;
    FUZZ_CHECK(stop.code == 100, "a page show stopped with another error than 100");
  }
  close(fd);
  FUZZ_CHECK(stopped == (available < wanted), "a short range did not stop the show, or a whole one did");
  FUZZ_CHECK(magazine.heap.UsedBytes == 0, "the page buffer was not given back");
  if (!stopped) {
    FUZZ_CHECK(std::memcmp(&before, &magazine.kit.Screen, sizeof before) == 0, "the screen was not put back");
    FUZZ_CHECK(pc.KeysLeft() == 0, "the key that ends the page was not taken whole");
  }
  return 0;
}
