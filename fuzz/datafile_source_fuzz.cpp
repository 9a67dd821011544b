// Article sources of any bytes through the data file builder, and what the
// magazine's viewer then reads back. A text source is either refused with
// its file and line named, or converted into at most 255 lines of at most
// 67 characters; laid into the data file at its item's range, the viewer's
// LoadLines must give back exactly those lines. An ANSI source must land
// whole in its range (less a SAUCE record at its end), the rest of the
// range filled with bytes the interpreter drops.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "reader/articles/text_viewer.h"
#include "reader/magazine.h"
#include "tools/build_datafile_layout.h"
#include "tools/sauce.h"

namespace {

std::vector<std::string> SplitCrLf(const std::string& text) {
  std::vector<std::string> lines(1);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      lines.emplace_back();
      ++i;
    } else {
      lines.back() += text[i];
    }
  }
  return lines;
}

// Runs the viewer's loader over the entry's range of the built file.
void CheckViewerReads(const std::vector<std::uint8_t>& file, const reader::ContentsEntry& entry,
                      const std::vector<std::string>& lines) {
  reader::Magazine magazine;
  const int fd = memfd_create("zavovu_datafile_fuzz", 0);
  FUZZ_CHECK(fd >= 0, "memfd_create failed");
  FUZZ_CHECK(write(fd, file.data(), file.size()) == static_cast<ssize_t>(file.size()), "write failed");
  magazine.file.Handle = fd;
  magazine.range = {entry.range_start, entry.range_end};
  auto store = std::make_unique<reader::LineRecord[]>(reader::kStoreLines);
  reader::TextViewer viewer;
  viewer.LineStore = store.get();
  reader::LoadLines(magazine.heap, magazine.file, magazine.range, viewer);
  close(fd);

  FUZZ_CHECK(static_cast<std::size_t>(viewer.LineCount) == lines.size(), "the viewer found other lines");
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const reader::LineRecord& record = store[i];
    FUZZ_CHECK(std::memcmp(record.Chars.data(), lines[i].data(), lines[i].size()) == 0, "a line reads back wrong");
    for (std::size_t c = lines[i].size(); c < record.Chars.size(); ++c) {
      FUZZ_CHECK(record.Chars[c] == 0, "a line reads back longer");
    }
  }
}

}  // namespace

// Input: a byte choosing text (even) or ANSI (odd), then the source.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const bool ansi = data[0] & 1;
  const std::string source(reinterpret_cast<const char*>(data + 1), size - 1);
  // "A Simple Nosh" is a text page and "Rainyday Guide" an ANSI page.
  const char* path = ansi ? "3.3-rainyday-guide.ans" : "3.4-a-simple-nosh.txt";
  const reader::ContentsEntry& entry = *reader::FindContentsEntry(3, ansi ? 3 : 4);

  std::string error;
  const auto name = tools::ParseSourceName(path, &error);
  FUZZ_CHECK(name && name->menu == 3, "the fixed source name is refused");

  std::string expected = source;
  if (!ansi) {
    const auto converted = tools::ConvertTextArticle(path, source, &error);
    if (!converted) {
      // Names in messages stand in double quotes.
      FUZZ_CHECK(error.rfind("\"" + std::string(path) + "\":", 0) == 0, "a refusal that does not name the file");
      return 0;
    }
    const std::vector<std::string> lines = SplitCrLf(*converted);
    FUZZ_CHECK(lines.size() <= tools::kMaxTextLines, "more lines than the viewer keeps");
    for (const std::string& line : lines) {
      FUZZ_CHECK(line.size() <= tools::kMaxTextLineChars, "a line wider than the window");
      for (char c : line) FUZZ_CHECK(c != 10 && c != 13 && c != 14, "a line holds a byte the viewer reads as control");
    }
    expected = *converted;
  } else if (const tools::SaucedPage split = tools::SplitSauce(source); split.record) {
    // A page as an ANSI editor saves it goes in without its SAUCE record.
    expected = split.page;
  }

  std::vector<std::string> errors;
  const auto image = tools::BuildDataFile({{path, source}}, &errors);
  if (expected.size() > tools::RangeCapacity(entry) || (ansi && expected.size() > tools::kMaxAnsiPageBytes)) {
    FUZZ_CHECK(!image && !errors.empty(), "an article too long for its range was laid out");
    return 0;
  }
  FUZZ_CHECK(image.has_value(), "a good article was refused");
  const auto start = static_cast<std::size_t>(entry.range_start);
  FUZZ_CHECK(image->bytes.size() > static_cast<std::size_t>(entry.range_end), "the file ends inside the range");
  FUZZ_CHECK(std::memcmp(image->bytes.data() + start, expected.data(), expected.size()) == 0,
             "the article is not where its range says");
  const std::size_t capacity = tools::RangeCapacity(entry);
  for (std::size_t i = expected.size(); i < capacity; ++i) {
    FUZZ_CHECK(image->bytes[start + i] == (ansi ? tools::kAnsiFill : tools::kTextFill), "the range's rest is not fill");
  }
  if (!ansi) CheckViewerReads(image->bytes, entry, SplitCrLf(expected));
  return 0;
}
