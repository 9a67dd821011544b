// Laying the magazine's articles into its data file. Each article source
// goes to the fixed range its menu item has in the table of contents, and
// what a range leaves free is filled with bytes the reader skips: line
// feeds in a text range, byte 26 in an ANSI range. The bytes before the
// first article hold a readable header of our own.
//
// Sources are named <menu>.<item>-<slug>.txt (a text article: UTF-8 with
// code page 437 characters only, at most 255 lines of at most 67) or
// <menu>.<item>-<slug>.ans (an ANSI page: the interpreter's bytes; a SAUCE
// record an ANSI editor saved at its end is dropped, with a warning).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "reader/articles/limits.h"
#include "reader/table_of_contents.h"
#include "tools/sauce.h"

namespace tools {

inline constexpr std::size_t kMaxTextLines = reader::kViewerStoreLines;
inline constexpr std::size_t kMaxTextLineChars = reader::kViewerLineChars;
inline constexpr std::size_t kMaxAnsiPageBytes = reader::kAnsiPageBytes;
// The longest source that could be laid out: a text of 255 lines of 67
// characters, each at most 3 bytes of UTF-8 (as every glyph of code page
// 437 is), with CR LF ends. An ANSI page with its end-of-file byte, 255
// lines of comments and its SAUCE record takes less.
inline constexpr std::size_t kMaxSourceBytes = kMaxTextLines * (kMaxTextLineChars * 3 + 2);
static_assert(kMaxSourceBytes >= kMaxAnsiPageBytes + 1 + 5 + 255 * kSauceCommentBytes + kSauceBytes);
inline constexpr std::uint8_t kTextFill = 10;  // the viewer skips line feeds
inline constexpr std::uint8_t kAnsiFill = 26;  // the interpreter drops byte 26

struct SourceFile {
  std::string path;
  std::string bytes;
};

// Menu and item from a source's file name, or an error naming the file.
struct SourceName {
  int menu = 0;
  int item = 0;
  reader::ItemAction kind = reader::ItemAction::kTextPage;
};
std::optional<SourceName> ParseSourceName(std::string_view path, std::string* error);

// A text source as the viewer reads it: code page 437, CR LF between
// lines. The error names the file and line.
std::optional<std::string> ConvertTextArticle(std::string_view path, std::string_view source, std::string* error);

// The bytes a range can hold: a text page ends before RangeEnd, an ANSI
// page takes RangeEnd too.
std::size_t RangeCapacity(const reader::ContentsEntry& entry);

struct LaidArticle {
  const reader::ContentsEntry* entry = nullptr;
  std::string path;      // empty when the article has no source yet
  std::size_t size = 0;  // bytes of article
  std::size_t fill = 0;  // bytes of fill after it, to the range's end
};

struct DataFileImage {
  std::vector<std::uint8_t> bytes;
  std::vector<LaidArticle> articles;  // in file order
  std::vector<std::string> warnings;
};

// Lays the sources out; on any error returns nothing and lists them all.
std::optional<DataFileImage> BuildDataFile(const std::vector<SourceFile>& sources, std::vector<std::string>* errors);

// One line per range in file order: offsets, item, kind, size, fill, title.
std::string ListDataFile(const DataFileImage& image);

}  // namespace tools
