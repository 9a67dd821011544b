// art2ansi: draws an art source as the bytes of an ANSI page.
//
//   art2ansi SOURCE.art OUTPUT.ans --max N
//   art2ansi SOURCE.art OUTPUT.ans --item MENU.ITEM
//   art2ansi SOURCE.art OUTPUT.ans --standard MENU.ITEM
//
// The page must fit its article's range: N bytes, or the range of that
// menu item in the table of contents. A page that does not fit is refused
// with exit code 1, and no output is written. --standard writes the page
// for other ANSI viewers: CR LF line ends (the magazine drops the LF) and a
// SAUCE record with the item's title and the group.
#include <charconv>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/command_line.h"
#include "platform/quote_text.h"
#include "reader/table_of_contents.h"
#include "tools/ansi_writer.h"
#include "tools/art_source.h"
#include "tools/build_datafile_layout.h"
#include "tools/sauce.h"

namespace {

constexpr int kUsageExit = 2;
constexpr int kRefusedExit = 1;

int Usage() {
  std::cerr << "usage: art2ansi SOURCE.art OUTPUT.ans (--max N | --item MENU.ITEM | --standard MENU.ITEM)\n";
  return kUsageExit;
}

bool ParseNumber(std::string_view text, long* value) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), *value);
  return ec == std::errc() && end == text.data() + text.size();
}

// The ANSI item of the table of contents that MENU.ITEM names.
const reader::ContentsEntry* FindAnsiItem(std::string_view item) {
  const std::size_t dot = item.find('.');
  long menu = 0;
  long number = 0;
  if (dot == std::string_view::npos || !ParseNumber(item.substr(0, dot), &menu) ||
      !ParseNumber(item.substr(dot + 1), &number)) {
    return nullptr;
  }
  const reader::ContentsEntry* entry = reader::FindContentsEntry(static_cast<int>(menu), static_cast<int>(number));
  if (!entry || entry->action != reader::ItemAction::kAnsiPage) return nullptr;
  return entry;
}

// The page as other viewers take it: CR LF between lines, the date of
// SOURCE_DATE_EPOCH (so that a build gives the same bytes) or of today.
std::string StandardPage(const std::vector<std::uint8_t>& page, const reader::ContentsEntry& entry) {
  std::string out;
  for (const std::uint8_t b : page) {
    out += static_cast<char>(b);
    if (b == '\r') out += '\n';
  }
  const char* epoch = std::getenv("SOURCE_DATE_EPOCH");
  const std::time_t when = epoch ? static_cast<std::time_t>(std::strtoll(epoch, nullptr, 10)) : std::time(nullptr);
  std::tm day{};
  gmtime_r(&when, &day);
  char date[16];
  std::strftime(date, sizeof date, "%Y%m%d", &day);
  tools::SauceRecord record;
  record.title = std::string(entry.title);
  record.group = std::string(tools::kSauceGroup);
  record.date = date;
  return out + tools::MakeSauce(record, out.size());
}

}  // namespace

namespace {

constexpr platform::CommandHelp kHelp{"art2ansi",
                                      R"(Usage: {} SOURCE.art OUTPUT.ans (--max N | --item MENU.ITEM)
       {} SOURCE.art OUTPUT.ans --standard MENU.ITEM
Draws an art source (the format of tools/art_source.h) as an ANSI page.

  --max N            the page may take at most N bytes
  --item MENU.ITEM   it must fit that ANSI item's range of the table of
                     contents, e.g. --item 3.3
  --standard MENU.ITEM
                     write it as other ANSI viewers expect a page, to
                     share it: CR LF line ends and a SAUCE record with the
                     item's title and the group (the page tool's own
                     limits apply, not the range's)

A page that does not fit, or that puts a character where the magazine's
interpreter cannot, is refused naming the page, and nothing is written.

Exit codes: 0 written, 1 refused or unreadable, 2 usage error.
)",
                                      platform::kToolUsageExit};

int DrawPage(int argc, char** argv) {
  if (const auto answered = platform::AnswerCommandLine(argc, argv, kHelp, {"--max", "--item", "--standard"}))
    return *answered;
  if (argc != 5) return Usage();
  const std::string source = argv[1];
  const std::string output = argv[2];
  const std::string_view option = argv[3];
  long max_bytes = 0;
  const reader::ContentsEntry* standard = nullptr;
  if (option == "--max") {
    if (!ParseNumber(argv[4], &max_bytes) || max_bytes < 0) return Usage();
  } else if (option == "--item" || option == "--standard") {
    const reader::ContentsEntry* entry = FindAnsiItem(argv[4]);
    if (!entry) {
      std::cerr << "art2ansi: " << platform::QuoteText(argv[4]) << " is no ANSI page of the table of contents\n";
      return kRefusedExit;
    }
    // A shared page is not bound by the range, only by the page buffer.
    max_bytes =
        option == "--item" ? entry->range_end - entry->range_start + 1 : static_cast<long>(tools::kMaxAnsiPageBytes);
    if (option == "--standard") standard = entry;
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
    std::cerr << "art2ansi: " << platform::QuoteText(source) << ": row " << write_error.row << ", column "
              << write_error.column << ": " << write_error.message << "\n";
    return kRefusedExit;
  }
  if (static_cast<long>(page->size()) > max_bytes) {
    std::cerr << "art2ansi: " << platform::QuoteText(source) << ": the page takes " << page->size()
              << " bytes, it may take " << max_bytes << "\n";
    return kRefusedExit;
  }
  const std::string bytes = standard ? StandardPage(*page, *standard) : std::string(page->begin(), page->end());
  std::ofstream out(output, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    std::cerr << "art2ansi: cannot write " << platform::QuoteText(output) << "\n";
    return kRefusedExit;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  return platform::CatchOutOfMemory(kHelp, [&] { return DrawPage(argc, argv); });
}
