/*
 * Reads the command line in one pass from left to right, filling the options as it goes, and then
 * checks the combinations that only the whole line can show. The first error ends the reading with
 * its message, and the options keep whatever was set before it.
 */
#include "reader/reader_options.h"

#include "platform/quote_text.h"
#include "reader/contents_list.h"

namespace reader {
namespace {

bool SetMode(ReaderOptions& options, ReaderMode mode, std::string& error) {
  // The default mode also means that none has been chosen yet. Repeating one mode is therefore
  // accepted, while --list followed by --print is refused.
  if (options.mode != ReaderMode::kMagazine && options.mode != mode) {
    error = "--list, --print and --text go one at a time";
    return false;
  }
  options.mode = mode;
  return true;
}

}  // namespace

bool ParseReaderOptions(int argc, char** argv, std::string_view program, ReaderOptions& options, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--steady") {
      options.steady_blink = true;
    } else if (const auto display = platform::DisplayOption(arg)) {
      options.display = display;
    } else if (arg == "--list") {
      if (!SetMode(options, ReaderMode::kList, error)) return false;
    } else if (arg == "--text") {
      if (!SetMode(options, ReaderMode::kLines, error)) return false;
    } else if (arg == "--print") {
      if (!SetMode(options, ReaderMode::kPrint, error)) return false;
    } else if (arg == "--open") {
      // The test for a last argument comes before the index moves on, which keeps the read of the
      // name inside argv. A second --open is refused here too.
      if (options.open || i + 1 == argc) {
        error = "--open takes one article's number (such as 3.1); '" + std::string(program) + " --list' lists them";
        return false;
      }
      const std::string_view name = argv[++i];
      options.open = FindArticle(name);
      if (!options.open) {
        error = "no article " + platform::QuoteText(name) + "; '" + std::string(program) + " --list' lists them";
        return false;
      }
    } else if (options.mode != ReaderMode::kPrint) {
      // Names count only once --print has been read: "--print 3.1" is accepted, "3.1 --print"
      // stops at 3.1.
      error = "takes no arguments but the articles after --print, not " + platform::QuoteText(arg);
      return false;
    } else if (arg == "all") {
      for (const ContentsEntry* entry : AllArticles()) options.articles.push_back(entry);
    } else if (const ContentsEntry* entry = FindArticle(arg)) {
      // Duplicates are kept, so an article named twice is in the list twice.
      options.articles.push_back(entry);
    } else {
      error = "no article " + platform::QuoteText(arg) + "; '" + std::string(program) + " --list' lists them";
      return false;
    }
  }
  // Tested after the loop because --open and a mode may come in either order.
  if (options.open && options.mode != ReaderMode::kMagazine) {
    error = "--open opens the magazine at an article, not with --list, --print or --text";
    return false;
  }
  if (options.mode == ReaderMode::kPrint && options.articles.empty()) {
    error = "--print needs an article's number (such as 3.1) or all; '" + std::string(program) + " --list' lists them";
    return false;
  }
  return true;
}

}  // namespace reader
