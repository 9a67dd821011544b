// art2ansi: draws an art source as the bytes of an ANSI page.
//
//   art2ansi SOURCE.art OUTPUT.ans --max N
//   art2ansi SOURCE.art OUTPUT.ans --item MENU.ITEM
//
// The page must fit its article's range: N bytes, or the range of that
// menu item in the table of contents. A page that does not fit is refused
// with exit code 1, and no output is written.
#include <charconv>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "platform/command_line.h"
#include "reader/table_of_contents.h"
#include "tools/ansi_writer.h"
#include "tools/art_source.h"

namespace {

constexpr int kUsageExit = 2;
constexpr int kRefusedExit = 1;

int Usage() {
  std::cerr << "usage: art2ansi SOURCE.art OUTPUT.ans (--max N | --item MENU.ITEM)\n";
  return kUsageExit;
}

bool ParseNumber(std::string_view text, long* value) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), *value);
  return ec == std::errc() && end == text.data() + text.size();
}

// The byte count of an ANSI item's range: both ends belong to it.
std::optional<long> AnsiRangeSize(std::string_view item) {
  const std::size_t dot = item.find('.');
  long menu = 0;
  long number = 0;
  if (dot == std::string_view::npos || !ParseNumber(item.substr(0, dot), &menu) ||
      !ParseNumber(item.substr(dot + 1), &number)) {
    return std::nullopt;
  }
  const reader::ContentsEntry* entry = reader::FindContentsEntry(static_cast<int>(menu), static_cast<int>(number));
  if (!entry || entry->action != reader::ItemAction::kAnsiPage) return std::nullopt;
  return entry->range_end - entry->range_start + 1;
}

}  // namespace

namespace {

constexpr platform::CommandHelp kHelp{"art2ansi", R"(Usage: art2ansi SOURCE.art OUTPUT.ans (--max N | --item MENU.ITEM)
       art2ansi SOURCE.art OUTPUT.ans --standard
Draws an art source (the format of tools/art_source.h) as an ANSI page.

  --max N            the page may take at most N bytes
  --item MENU.ITEM   it must fit that ANSI item's range of the table of
                     contents, e.g. --item 3.3
  --standard         write it as other ANSI viewers expect a page: CR LF
                     line ends and a SAUCE record with the title and group

A page that does not fit, or that puts a character where the magazine's
interpreter cannot, is refused naming the page, and nothing is written.

Exit codes: 0 written, 1 refused or unreadable, 2 usage error.
)",
                                      platform::kToolUsageExit};

}  // namespace

int main(int argc, char** argv) {
  if (const auto answered = platform::AnswerCommandLine(argc, argv, kHelp, {"--max", "--item", "--standard"}))
    return *answered;
  if (argc != 5) return Usage();
  const std::string source = argv[1];
  const std::string output = argv[2];
  const std::string_view option = argv[3];
  long max_bytes = 0;
  if (option == "--max") {
    if (!ParseNumber(argv[4], &max_bytes) || max_bytes < 0) return Usage();
  } else if (option == "--item") {
    const auto size = AnsiRangeSize(argv[4]);
    if (!size) {
      std::cerr << "art2ansi: " << argv[4] << " is no ANSI page of the table of contents\n";
      return kRefusedExit;
    }
    max_bytes = *size;
  } else {
    return Usage();
  }

  std::string load_error;
  const auto art = tools::LoadArtFile(source, &load_error);
  if (!art) {
    std::cerr << "art2ansi: " << load_error << "\n";
    return kRefusedExit;
  }
  tools::AnsiWriteError write_error;
  const auto page = tools::WriteAnsiPage(*art, &write_error);
  if (!page) {
    std::cerr << "art2ansi: " << source << ": row " << write_error.row << ", column " << write_error.column << ": "
              << write_error.message << "\n";
    return kRefusedExit;
  }
  if (static_cast<long>(page->size()) > max_bytes) {
    std::cerr << "art2ansi: " << source << ": the page takes " << page->size() << " bytes, its range holds "
              << max_bytes << "\n";
    return kRefusedExit;
  }
  std::ofstream out(output, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(page->data()), static_cast<std::streamsize>(page->size()));
  if (!out) {
    std::cerr << "art2ansi: cannot write " << output << "\n";
    return kRefusedExit;
  }
  return 0;
}
