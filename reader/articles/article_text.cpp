/*
 * Turns an article into lines of UTF-8 text without a viewer window: text goes through LoadLines,
 * an ANSI page through DrawAnsiPage.
 */
#include "reader/articles/article_text.h"

#include "reader/articles/page_shows.h"
#include "reader/articles/text_viewer.h"
#include "reader/screen/screen_text.h"

namespace reader {

void TextArticleLines(Heap& heap, DataFile& file, const ArticleRange& range, std::vector<std::string>& lines) {
  HeapBlock store(heap, kLineStoreBytes);
  TextViewer viewer;
  viewer.LineStore = PlaceLineStore(store);
  LoadLines(heap, file, range, viewer);
  // Runs before GiveBack, as LineStore points into the block; LineCount starts at 1, so an empty
  // range still adds one line.
  for (int i = 0; i < viewer.LineCount; ++i) lines.push_back(ShownLineText(viewer.LineStore[i]));
  store.GiveBack();
}

void AnsiPageLines(Heap& heap, DataFile& file, const ArticleRange& range, std::vector<std::string>& lines) {
  // The page is drawn off screen: nothing of the magazine's own is touched.
  TextScreen screen{};
  DrawAnsiPage(heap, file, range, screen);
  WordRows(screen, lines);
}

}  // namespace reader
