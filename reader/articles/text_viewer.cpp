/*
 * Shows a text article in a framed window and scrolls it by key. ShowTextPage saves the screen,
 * RunTextViewer paints frame and title, and RunScrollLoop loads the lines, then redraws after each
 * key until Esc. TopLine, counted from 1, ties the parts together: ScrollBy moves it, the loop
 * bounds it, and DrawWindow and DescribeWindow read it. ThumbPos remembers where the thumb was
 * last drawn so that MoveThumb can erase it.
 */
#include "reader/articles/text_viewer.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "pc/keys.h"
#include "reader/articles/page_shows.h"
#include "reader/articles/viewer_frame.h"
#include "reader/screen/key_hints.h"
#include "reader/screen/screen_image.h"
#include "reader/screen/screen_text.h"

namespace reader {
namespace {

constexpr std::uint8_t kFrameClearAttr = 0x07;
constexpr std::uint8_t kTitleAttr = 0x1F;
constexpr std::uint8_t kTrackAttr = 0x0F;
constexpr std::uint8_t kThumbAttr = 0x0B;
constexpr std::uint8_t kTextForeground = 14;  // yellow
constexpr std::uint8_t kTextBackground = 1;   // on blue
constexpr std::string_view kTrack = "\xB2\xB2";
constexpr std::string_view kThumb = "\xDB\xDB";

constexpr std::uint8_t kTitleRow = 3;
constexpr int kTitleCentre = 40;
constexpr std::uint8_t kTrackColumn = 74;
constexpr std::uint8_t kTrackTopRow = 3;
// Positions 0-17 put the thumb on rows 3-20.
constexpr int kLastThumbPos = 17;
constexpr std::uint8_t kTextColumn = 7;
constexpr int kTextTopRow = 4;
constexpr int kWindowRows = 16;
constexpr int kPageStep = 15;  // one line of the old page stays in view

// May leave TopLine below 1 or past LineCount; RunScrollLoop brings it back in range before the
// next draw.
void ScrollBy(TextViewer& viewer, std::uint8_t scan_code) {
  switch (scan_code) {
    case pc::kScanUp:
      viewer.TopLine = static_cast<std::int16_t>(viewer.TopLine - 1);
      break;
    case pc::kScanDown:
      viewer.TopLine = static_cast<std::int16_t>(viewer.TopLine + 1);
      break;
    case pc::kScanPgUp:
      viewer.TopLine = static_cast<std::int16_t>(viewer.TopLine - kPageStep);
      break;
    case pc::kScanPgDn:
      viewer.TopLine = static_cast<std::int16_t>(viewer.TopLine + kPageStep);
      break;
    case pc::kScanHome:
      viewer.TopLine = 1;
      break;
    case pc::kScanEnd:
      viewer.TopLine = static_cast<std::int16_t>(viewer.LineCount - kPageStep);
      break;
    default:
      break;
  }
}

// Needs TopLine within 1 to LineCount, since it indexes LineStore and LineCount divides. LoadLines
// guarantees a count of at least 1.
void DrawWindow(Toolkit& kit, TextViewer& viewer) {
  // The thumb stands as far down the track as the top line is down the
  // article: 17 * TopLine / LineCount, so the last line gives position 17.
  MoveThumb(kit, viewer, static_cast<std::uint8_t>(kLastThumbPos * viewer.TopLine / viewer.LineCount));
  const int last = std::min(viewer.TopLine + kWindowRows - 1, static_cast<int>(viewer.LineCount));
  // Set after MoveThumb, which leaves its own attribute in CurrentAttr.
  SetForeground(kit, kTextForeground);
  SetBackground(kit, kTextBackground);
  for (int i = viewer.TopLine; i <= last; ++i) {
    SetWritePos(kit, kTextColumn, static_cast<std::uint8_t>(i - viewer.TopLine + kTextTopRow));
    PutText(kit, viewer.LineStore[i - 1]);
  }
  const int shown = last - viewer.TopLine + 1;
  // The window isn't cleared between draws, so rows past the last line are overwritten with
  // blanks. With 40 lines and TopLine 30, 11 rows hold text and screen rows 15-19 are blanked.
  for (int r = shown; r < kWindowRows; ++r) {
    SetWritePos(kit, kTextColumn, static_cast<std::uint8_t>(r + kTextTopRow));
    for (int column = 0; column < kShownLineLength; ++column) PutText(kit, " ");
  }
}

// The window in words: the title, which lines show, and their text. The
// title is announced as the article opens, not at every scroll.
void DescribeWindow(Toolkit& kit, const TextViewer& viewer, bool opening) {
  const int last = std::min(viewer.TopLine + kWindowRows - 1, static_cast<int>(viewer.LineCount));
  const std::string title = GlyphText(viewer.Title.Chars.data(), viewer.Title.Length);
  std::vector<std::string> lines;
  for (int i = viewer.TopLine; i <= last; ++i) lines.push_back(ShownLineText(viewer.LineStore[i - 1]));
  const std::string what = "The article " + title + ", lines " + std::to_string(viewer.TopLine) + " to " +
                           std::to_string(last) + " of " + std::to_string(viewer.LineCount) +
                           ". Up, Down, PgUp, PgDn, Home and End scroll, Esc goes back.";
  DescribeScreen(kit, what, opening ? title : std::string(), JoinLines(lines));
}

void RunScrollLoop(Toolkit& kit, Heap& heap, DataFile& file, const ArticleRange& range, TextViewer& viewer) {
  HeapBlock store(heap, kLineStoreBytes);
  viewer.LineStore = PlaceLineStore(store);
  LoadLines(heap, file, range, viewer);
  viewer.TopLine = 1;
  bool leave = false;
  bool opening = true;
  while (!leave) {
    DrawWindow(kit, viewer);
    DescribeWindow(kit, viewer, opening);
    opening = false;
    while (!KeyWaiting(kit)) {
    }
    const std::uint8_t c = ReadKeyRaw(kit);
    if (c == pc::kKeyEsc) {
      leave = true;
    } else if (c == pc::kKeyExtended) {
      // An extended key comes as two bytes; the scan code must be taken here, or the next round
      // would read it as a key of its own.
      ScrollBy(viewer, ReadKeyRaw(kit));
    }
    if (viewer.TopLine < 1) viewer.TopLine = 1;
    // The last line may stand alone in the top row: of 40 lines, PgDn from 38 gives 53, cut to 40.
    if (viewer.TopLine > viewer.LineCount) viewer.TopLine = viewer.LineCount;
  }
  // The viewer outlives the block, so its pointer is dropped first.
  viewer.LineStore = nullptr;
  store.GiveBack();
}

}  // namespace

// Starts the life of kStoreLines records in the block's raw bytes. The block still owns the
// memory, so the pointer is good only until GiveBack.
LineRecord* PlaceLineStore(HeapBlock& store) {
  auto* lines = reinterpret_cast<LineRecord*>(store.data);
  std::uninitialized_value_construct_n(lines, kStoreLines);
  return lines;
}

std::string ShownLineText(const LineRecord& line) {
  return GlyphText(line.Chars.data(), std::min<std::size_t>(line.Length, kShownLineLength));
}

// Track first, thumb second: when new_pos equals ThumbPos, the thumb stays visible.
void MoveThumb(Toolkit& kit, TextViewer& viewer, std::uint8_t new_pos) {
  SetWritePos(kit, kTrackColumn, static_cast<std::uint8_t>(viewer.ThumbPos + kTrackTopRow));
  kit.CurrentAttr = kTrackAttr;
  PutText(kit, kTrack);
  SetWritePos(kit, kTrackColumn, static_cast<std::uint8_t>(new_pos + kTrackTopRow));
  kit.CurrentAttr = kThumbAttr;
  PutText(kit, kThumb);
  viewer.ThumbPos = new_pos;
}

void RunTextViewer(Toolkit& kit, Heap& heap, DataFile& file, const ArticleRange& range, TextViewer& viewer,
                   const String& title) {
  viewer.Title = title;
  viewer.ThumbPos = 0;
  kit.CurrentAttr = kFrameClearAttr;
  ClearScreen(kit);
  ExpandScreenImage(ViewerFrameImage, kit.Screen, reader::kViewerFrameImageBytes);
  // Half the length is rounded down: titles of 20 and 21 characters both start at column 30.
  SetWritePos(kit, static_cast<std::uint8_t>(kTitleCentre - viewer.Title.Length / 2), kTitleRow);
  kit.CurrentAttr = kTitleAttr;
  PutText(kit, viewer.Title);
  MoveThumb(kit, viewer, 0);
  RunScrollLoop(kit, heap, file, range, viewer);
}

void ShowTextPage(Toolkit& kit, Heap& heap, DataFile& file, const ArticleRange& range, const String& title) {
  const ScreenSave saved = kit.Screen;
  TextViewer viewer;
  ShowKeyHints(kit, kViewerHints);
  RunTextViewer(kit, heap, file, range, viewer, title);
  // Puts back the copy taken before the frame was drawn.
  kit.Screen = saved;
  ShowKeyHints(kit, kMenuHints);
}

}  // namespace reader
