// The full-screen ANSI page: the article's range read in one block, drawn
// by the interpreter on a cleared screen, shown until a key.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "pc/keys.h"
#include "reader/articles/ansi_render.h"
#include "reader/articles/heap_block.h"
#include "reader/articles/limits.h"
#include "reader/articles/page_shows.h"
#include "reader/screen/key_hints.h"
#include "reader/screen/screen_text.h"

namespace reader {
namespace {

// The page buffer has a fixed size whatever the range; a longer range is
// cut to it, so the read never runs past the buffer.
constexpr std::size_t kPageBufferBytes = reader::kAnsiPageBytes;

}  // namespace

void DrawAnsiPage(Heap& heap, DataFile& file, const ArticleRange& range, TextScreen& screen) {
  SeekDataFile(file, range.RangeStart);
  HeapBlock page_buffer(heap, kPageBufferBytes);
  // Both ends belong to the range; the count is a 16-bit word.
  const auto count = static_cast<std::uint16_t>(static_cast<std::uint32_t>(range.RangeEnd) -
                                                static_cast<std::uint32_t>(range.RangeStart) + 1u);
  const auto cut = static_cast<std::uint16_t>(std::min<std::size_t>(count, kPageBufferBytes));
  ReadDataBlock(file, page_buffer.data, cut);
  AnsiRendering rendering;
  RenderAnsi(rendering, screen, page_buffer.data, cut);
  page_buffer.GiveBack();
}

void ShowAnsiPage(Toolkit& kit, Heap& heap, DataFile& file, const ArticleRange& range, const String& title) {
  const ScreenSave saved = kit.Screen;
  DrawAnsiPage(heap, file, range, kit.Screen);
  std::vector<std::string> words;
  WordRows(kit.Screen, words);
  const std::string name = GlyphText(title.Chars.data(), title.Length);
  DescribeScreen(kit, "The page " + name + ", a full-screen ANSI picture with words; any key goes back.", name,
                 JoinLines(words));

  ShowKeyHints(kit, kPageHints);
  while (!KeyWaiting(kit)) {
  }
  // Any key ends the page; an extended key is taken whole, so its scan
  // code does not reach the menu.
  if (ReadKeyRaw(kit) == pc::kKeyExtended) ReadKeyRaw(kit);
  kit.Screen = saved;
  ShowKeyHints(kit, kMenuHints);
}

}  // namespace reader
