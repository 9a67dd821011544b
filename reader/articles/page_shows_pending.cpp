// Until the viewer and the ANSI pages exist, choosing an article leaves
// everything as it was.
#include "reader/articles/page_shows.h"

namespace reader {

void ShowTextPage(Magazine&) {}
void ShowAnsiPage(Magazine&) {}

}  // namespace reader
