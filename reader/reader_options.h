// What the magazine's command line asks for: the magazine on the display
// (the default), the list of articles, articles printed, or the magazine
// in plain lines; which display; whether blinking is shown steady; and an
// article the magazine opens at once, as its menu would.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/settings.h"
#include "reader/table_of_contents.h"

namespace reader {

enum class ReaderMode { kMagazine, kList, kPrint, kLines };

struct ReaderOptions {
  ReaderMode mode = ReaderMode::kMagazine;
  bool steady_blink = false;                     // --steady
  std::optional<platform::DisplayKind> display;  // --window or --terminal
  std::vector<const ContentsEntry*> articles;    // --print's, in the order given
  const ContentsEntry* open = nullptr;           // --open's
};

// Reads the arguments after the program's name; --help, --version and
// unknown options are answered before. False, with a one-line message,
// for a usage error; program names the way to list the articles.
bool ParseReaderOptions(int argc, char** argv, std::string_view program, ReaderOptions& options, std::string& error);

}  // namespace reader
