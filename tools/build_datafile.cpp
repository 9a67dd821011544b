// build_datafile: lays the article sources into the magazine's data file.
//
//   build_datafile [--out ZAVOVU.EXE] [--list] SOURCE...
//
// Each source is content/articles/<menu>.<item>-<slug>.txt or an ANSI page
// <menu>.<item>-<slug>.ans. --list prints every range with its title, kind,
// size and fill. An item without a source gets a range of fill and a
// warning; any refused source fails the build with its reason.
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "platform/command_line.h"
#include "platform/quote_text.h"
#include "platform/regular_file.h"
#include "tools/build_datafile_layout.h"

namespace {

int Usage() {
  std::cerr << "usage: build_datafile [--out FILE] [--list] SOURCE...\n";
  return 2;
}

}  // namespace

namespace {

constexpr platform::CommandHelp kHelp{"build_datafile",
                                      R"(Usage: {} [--out ZAVOVU.EXE] [--list] SOURCE...
Lays the article sources out into the magazine's data file at the byte
ranges of the table of contents. Each SOURCE is a text article
<menu>.<item>-<slug>.txt (UTF-8 in code page 437's characters) or an ANSI
page <menu>.<item>-<slug>.ans: drawn by art2ansi, or saved by an ANSI
editor, whose SAUCE record at the end (and the end-of-file byte and
comments before it) is dropped with a warning that says so.

  --out FILE   write the data file
  --list       print every range with its title, kind, size and how full
               it is

An item without a source gets a range of fill and a warning, and so does a
text article that takes less than 85% of its range. A source that does not
fit its range or the viewer's limits is refused, naming it.

Exit codes: 0 written, 1 refused or unreadable, 2 usage error.
)",
                                      platform::kToolUsageExit};

int LayOut(int argc, char** argv) {
  if (const auto answered = platform::AnswerCommandLine(argc, argv, kHelp, {"--out", "--list"})) return *answered;
  std::string out_path;
  bool list = false;
  std::vector<tools::SourceFile> sources;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--out") {
      if (++i >= argc) return Usage();
      out_path = argv[i];
    } else if (arg == "--list") {
      list = true;
    } else if (arg.starts_with("--")) {
      return Usage();
    } else {
      std::string why;
      const auto bytes = platform::ReadRegularFile(arg, tools::kMaxSourceBytes, &why);
      if (!bytes) {
        std::cerr << "build_datafile: " << platform::QuoteText(arg) << ": " << why << "\n";
        return 1;
      }
      sources.push_back({arg, std::string(bytes->begin(), bytes->end())});
    }
  }
  if (out_path.empty() && !list) return Usage();

  std::vector<std::string> errors;
  const auto image = tools::BuildDataFile(sources, &errors);
  if (!image) {
    for (const std::string& error : errors) std::cerr << "build_datafile: " << error << "\n";
    return 1;
  }
  for (const std::string& warning : image->warnings) std::cerr << "build_datafile: warning: " << warning << "\n";
  if (list) std::cout << tools::ListDataFile(*image);
  if (!out_path.empty()) {
    // Written beside and renamed, so a failed build never leaves half a file.
    const std::string temp_path = out_path + ".part";
    std::ofstream out(temp_path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(image->bytes.data()), static_cast<std::streamsize>(image->bytes.size()));
    out.close();
    if (!out || std::rename(temp_path.c_str(), out_path.c_str()) != 0) {
      std::remove(temp_path.c_str());
      std::cerr << "build_datafile: cannot write " << platform::QuoteText(out_path) << "\n";
      return 1;
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  return platform::CatchOutOfMemory(kHelp, [&] { return LayOut(argc, argv); });
}
