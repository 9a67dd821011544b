// The page has no files to write pictures of the screen to: its canvas is
// the picture. A snapshot asked for all the same is refused, not dropped.
#include "platform/snapshot/snapshot.h"

#include "platform/quote_text.h"

namespace platform {

bool WriteSnapshot(const std::string& path, std::optional<pc::TextMemory>, const std::optional<pc::PixelFrame>&,
                   std::string* error) {
  *error = "cannot write " + QuoteText(path) + ": the browser display keeps no files; read the page's canvas instead";
  return false;
}

}  // namespace platform
