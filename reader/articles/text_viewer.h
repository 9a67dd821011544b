// The text viewer: a framed window of 16 lines of 67 columns under the
// article's title, with a scroll-bar thumb on the right, scrolled with Up,
// Down, PgUp, PgDn, Home and End and left with Esc.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "reader/articles/data_file.h"
#include "reader/articles/heap_block.h"
#include "reader/articles/limits.h"
#include "reader/screen/run_time.h"
#include "reader/screen/text_screen.h"

namespace reader {

// One line of the article: a length byte and room for 70 characters, of
// which the window shows the first 67.
using LineRecord = CountedString<70>;
inline constexpr int kStoreLines = reader::kViewerStoreLines;
inline constexpr std::size_t kLineStoreBytes = 18105;
static_assert(sizeof(LineRecord) == 71 && sizeof(LineRecord) * kStoreLines == kLineStoreBytes,
              "the line store is 255 records of 71 bytes, taken from the heap in one block");
inline constexpr std::size_t kReadBufferBytes = 1024;
inline constexpr std::uint8_t kShownLineLength = reader::kViewerLineChars;

// Where the article is read from, for one load.
struct ArticleReader {
  std::uint8_t* Buffer = nullptr;  // the 1,024-byte block buffer
  std::int16_t BufCount = 0;       // bytes the last block read delivered
  std::int16_t BufPos = 0;         // 1-based next byte; 0 before the first read
  std::int32_t ReadPos = 0;        // file offset of the next byte
  bool AtEnd = false;              // a block read found the end of the file
};

// The viewer's own state for one showing.
struct TextViewer {
  LineRecord* LineStore = nullptr;  // LineStore[0] is line 1
  std::int16_t LineCount = 0;
  std::int16_t TopLine = 0;   // the line on the window's first row
  std::uint8_t ThumbPos = 0;  // 0-17 down the track, drawn on row ThumbPos + 3
  String Title{};
};

// The line store in a block of kLineStoreBytes taken from the heap, every
// record empty.
LineRecord* PlaceLineStore(HeapBlock& store);
// A line as the window shows it, as UTF-8 text without its trailing blanks.
std::string ShownLineText(const LineRecord& line);

// The next byte of the article, read ahead in blocks of 1,024. At the end
// of the file it sets AtEnd and gives 0.
std::uint8_t NextByte(DataFile& file, ArticleReader& reader);
// Fills the line store from the article's range, reading through a block
// buffer taken from the heap: lines end at bytes 13 and 14,
// byte 10 is skipped. A line keeps its first 70 characters, the store its
// first 255 lines; a range past the end of the file stops at the end.
void LoadLines(Heap& heap, DataFile& file, const ArticleRange& range, TextViewer& viewer);
// Puts the track back where the thumb was and draws it at new_pos.
void MoveThumb(Toolkit& kit, TextViewer& viewer, std::uint8_t new_pos);
// Draws the frame and the title, then scrolls the article until Esc.
void RunTextViewer(Toolkit& kit, Heap& heap, DataFile& file, const ArticleRange& range, TextViewer& viewer,
                   const String& title);

}  // namespace reader
