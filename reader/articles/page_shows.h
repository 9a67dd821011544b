// The two ways a menu item shows its article. Both read the article's
// range of the data file, save the screen first and put it back before
// they return, so the menu is on the screen again, unchanged.
#pragma once

#include "reader/articles/data_file.h"
#include "reader/screen/run_time.h"
#include "reader/screen/text_screen.h"

namespace reader {

// The framed, scrolling text viewer under the chosen menu item's title.
void ShowTextPage(Toolkit& kit, Heap& heap, DataFile& file, const ArticleRange& range, const String& title);
// A full-screen ANSI page, shown until a key.
// Reads the page's range in one block and draws it on a cleared screen.
void DrawAnsiPage(Heap& heap, DataFile& file, const ArticleRange& range, TextScreen& screen);
// The title only names the page to a display that describes the screen.
void ShowAnsiPage(Toolkit& kit, Heap& heap, DataFile& file, const ArticleRange& range, const String& title = {});

}  // namespace reader
