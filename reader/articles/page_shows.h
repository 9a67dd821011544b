// The two ways a menu item shows its article. Both take the range from
// `RangeStart` and `RangeEnd`, save the screen first and put it back before
// they return, so the menu is on the screen again, unchanged.
#pragma once

namespace reader {

struct Magazine;

// The framed, scrolling text viewer, titled by the chosen menu item.
void ShowTextPage(Magazine& magazine);
// A full-screen ANSI page, shown until a key.
void ShowAnsiPage(Magazine& magazine);

}  // namespace reader
