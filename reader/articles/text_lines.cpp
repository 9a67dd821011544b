// Loading a text article into the viewer's line store.
#include <algorithm>

#include "reader/articles/heap_block.h"
#include "reader/articles/text_viewer.h"

namespace reader {
namespace {

constexpr std::uint8_t kLineEnd = 13;
constexpr std::uint8_t kAltLineEnd = 14;
constexpr std::uint8_t kLineFeed = 10;
constexpr std::size_t kRecordChars = sizeof(LineRecord::Chars);

}  // namespace

std::uint8_t NextByte(DataFile& file, ArticleReader& reader) {
  if (reader.BufPos == 0 || reader.BufPos > reader.BufCount) {
    reader.BufCount = static_cast<std::int16_t>(ReadDataBuffer(file, reader.Buffer, kReadBufferBytes));
    reader.BufPos = 1;
    if (reader.BufCount == 0) {
      reader.AtEnd = true;
      return 0;
    }
  }
  const std::uint8_t byte = reader.Buffer[reader.BufPos - 1];
  ++reader.BufPos;
  ++reader.ReadPos;
  return byte;
}

void LoadLines(Heap& heap, DataFile& file, const ArticleRange& range, TextViewer& viewer) {
  HeapBlock buffer(heap, kReadBufferBytes);
  std::fill_n(viewer.LineStore, kStoreLines, LineRecord{});
  ArticleReader reader;
  reader.Buffer = buffer.data;
  reader.BufCount = static_cast<std::int16_t>(kReadBufferBytes);
  reader.BufPos = 0;

  SeekDataFile(file, range.RangeStart);
  reader.ReadPos = range.RangeStart;
  viewer.LineCount = 1;
  bool store_full = false;  // the 255th line has ended: the rest is dropped
  // The byte at RangeEnd is not part of a text page.
  while (reader.ReadPos < range.RangeEnd) {
    const std::uint8_t c = NextByte(file, reader);
    if (reader.AtEnd) break;
    if (store_full) continue;
    LineRecord& line = viewer.LineStore[viewer.LineCount - 1];
    if (c == kLineEnd || c == kAltLineEnd) {
      line.Length = kShownLineLength;
      if (viewer.LineCount == kStoreLines) {
        store_full = true;
      } else {
        ++viewer.LineCount;
        viewer.LineStore[viewer.LineCount - 1].Length = 0;
      }
    } else if (c != kLineFeed && line.Length < kRecordChars) {
      line.Chars[line.Length] = c;
      ++line.Length;
    }
  }
  // The last line needs no line end.
  viewer.LineStore[viewer.LineCount - 1].Length = kShownLineLength;
  buffer.GiveBack();
}

}  // namespace reader
