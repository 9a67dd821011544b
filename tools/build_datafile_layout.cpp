/*
 * Turns a set of article sources into one byte image laid out by the reader's table of contents.
 * BuildDataFile takes each source through its file name to a table entry, converts or strips its
 * bytes by kind, checks them against the entry's range, and only then writes header, fill and
 * articles into the image. Refusals are gathered along the way instead of ending the run, so one
 * call can report several bad sources, and a single refusal means no image is returned.
 * ListDataFile prints the finished layout from the records BuildDataFile leaves in the image.
 */
#include "tools/build_datafile_layout.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "pc/cp437.h"
#include "platform/quote_text.h"
#include "tools/sauce.h"

namespace tools {
namespace {

using platform::QuoteText;

// The menu opened from the unmarked spot between MAIN and COLUMNS.
constexpr int kHiddenMenu = 5;

using reader::ContentsEntry;
using reader::ItemAction;

constexpr std::string_view kTextExtension = ".txt";
constexpr std::string_view kAnsiExtension = ".ans";
constexpr std::string_view kLineEnd = "\r\n";
constexpr char kBetweenArticles = '\n';
constexpr char kDosEndOfFile = 0x1A;  // TYPE stops reading the header here
// A text article that takes less of its range than this share leaves the
// rest as fill: no fault (the viewer skips it), but each of the magazine's
// own fills 87-97% of its range, so the builder says so.
constexpr std::size_t kFullEnoughPercent = 85;

// Cuts at the last slash; a path without one is already the name and comes back whole.
std::string BaseName(std::string_view path) {
  const std::size_t slash = path.find_last_of('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string ItemLabel(const ContentsEntry& entry) {
  return std::to_string(entry.menu) + "." + std::to_string(entry.item) + " \"" + std::string(entry.title) + "\"";
}

// What became of an ANSI editor's SAUCE record, and what the magazine
// does not do that the record asks for.
std::string DescribeDroppedSauce(const std::string& path, const SauceRecord& r, std::size_t page_bytes) {
  // The record's fields are the file's own text: quoted, as the path is.
  std::string note =
      QuoteText(path) + ": dropped its SAUCE record (" + QuoteText(r.title) +
      (r.author.empty() ? "" : " by " + QuoteText(r.author)) + (r.group.empty() ? "" : " of " + QuoteText(r.group)) +
      ") and the end of file before it; the magazine shows the " + std::to_string(page_bytes) + " bytes of the page";
  if (r.flags & kSauceIceColours) note += "; it asks for iCE colours, but bright backgrounds blink here";
  // A width of 0 or 80 adds nothing to the note; a width of 132, say, is reported.
  if (r.width != 0 && r.width != 80) note += "; it is " + std::to_string(r.width) + " columns wide, the screen 80";
  return note;
}

// Anything but an ANSI page counts as text, so callers must have sorted out kQuit entries first.
std::string KindName(ItemAction kind) { return kind == ItemAction::kAnsiPage ? "ANSI" : "text"; }

// Reads a decimal number at pos and moves past it.
std::optional<int> ReadNumber(std::string_view text, std::size_t& pos) {
  // At most three digits are taken, so the value stays at or below 999 and cannot overflow. A
  // fourth digit is left at pos, where the caller expects "." or "-" and refuses the name:
  // "1234.1-x.txt" stops at the 4.
  const std::size_t start = pos;
  int value = 0;
  while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9' && pos - start < 3) {
    value = value * 10 + (text[pos] - '0');
    ++pos;
  }
  // No digit at all is a failure, kept apart from a real 0.
  if (pos == start) return std::nullopt;
  return value;
}

// Characters of UTF-8 text before byte position pos, for a 1-based column.
std::size_t CharactersBefore(std::string_view text, std::size_t pos) {
  // Counts each byte that is not a UTF-8 continuation byte (10xxxxxx), so a two-byte letter such
  // as C3 A9 adds one. Callers add 1 to get the column.
  std::size_t count = 0;
  for (std::size_t i = 0; i < pos && i < text.size(); ++i)
    count += (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
  return count;
}

// The readable part of bytes 0 to 2,288: what this file is, and where
// each article lies in it.
std::string MakeHeader(const std::vector<const ContentsEntry*>& in_file_order) {
  std::string header;
  // Each header line ends in CR LF, so TYPE shows it properly at a DOS prompt.
  auto line = [&](const std::string& text) { header += text + std::string(kLineEnd); };
  line("ZAVOVU.EXE: the article file of ZAVOVU, the sQuALoRiX disk magazine, issue 3.");
  line("");
  line("This is not a program, whatever its name says. Run it and all you get is");
  line("a hurt look from your DOS prompt. The magazine's reader opens this file");
  line("and fetches every article from it by byte offset, so keep it next to the");
  line("reader, in one piece: unpatched, unzapped, unsplit. Every byte in here has");
  line("a job. Even this one.");
  line("");
  line("Articles in the order they lie in this file:");
  line("");
  line("  first   last  item kind  title");
  for (const ContentsEntry* entry : in_file_order) {
    char text[128];
    // The menu no label marks stays a secret here too: readers find it on
    // the board, not by dumping the file.
    if (entry->menu == kHiddenMenu) {
      // Offsets and kind are still printed for the hidden menu; only the item number and title are
      // withheld.
      std::snprintf(text, sizeof text, "%7d %6d  ?.?  %-4s  (shoot around and you will find it)", entry->range_start,
                    entry->range_end, KindName(entry->action).c_str());
    } else {
      // The title is a view with no promised terminating zero, so its length is passed along
      // through %.*s.
      std::snprintf(text, sizeof text, "%7d %6d  %d.%d  %-4s  %.*s", entry->range_start, entry->range_end, entry->menu,
                    entry->item, KindName(entry->action).c_str(), static_cast<int>(entry->title.size()),
                    entry->title.data());
    }
    line(text);
  }
  line("");
  line("Bytes between the articles belong to none of them.");
  return header;
}

}  // namespace

// Only the form of the name is judged here: "content/3.2-intro.ans" gives menu 3, item 2, ANSI
// page. Whether the table has such an item, and of that kind, is left to BuildDataFile. The slug
// after the "-" is not looked at, and error may be null.
std::optional<SourceName> ParseSourceName(std::string_view path, std::string* error) {
  const std::string name = BaseName(path);
  auto fail = [&](const std::string& why) -> std::optional<SourceName> {
    if (error) *error = QuoteText(path) + ": " + why;
    return std::nullopt;
  };
  SourceName out;
  std::string_view rest(name);
  if (rest.ends_with(kTextExtension)) {
    out.kind = ItemAction::kTextPage;
  } else if (rest.ends_with(kAnsiExtension)) {
    out.kind = ItemAction::kAnsiPage;
  } else {
    return fail("an article source ends in .txt (text) or .ans (ANSI page)");
  }
  std::size_t pos = 0;
  const auto menu = ReadNumber(rest, pos);
  if (!menu || pos >= rest.size() || rest[pos] != '.') return fail("the name must start <menu>.<item>-");
  ++pos;
  const auto item = ReadNumber(rest, pos);
  if (!item || pos >= rest.size() || rest[pos] != '-') return fail("the name must start <menu>.<item>-");
  out.menu = *menu;
  out.item = *item;
  return out;
}

// Checks and converts line by line, stopping at the first fault, which is reported with its
// 1-based line. The result is code page 437 with CR LF between lines, whichever line ends the
// source used.
std::optional<std::string> ConvertTextArticle(std::string_view path, std::string_view source, std::string* error) {
  auto fail = [&](std::size_t line_no, const std::string& why) -> std::optional<std::string> {
    if (error) *error = QuoteText(path) + ":" + std::to_string(line_no) + ": " + why;
    return std::nullopt;
  };
  std::vector<std::string_view> lines;
  std::size_t pos = 0;
  while (pos < source.size()) {
    std::size_t end = source.find('\n', pos);
    if (end == std::string_view::npos) end = source.size();
    std::string_view line = source.substr(pos, end - pos);
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines.push_back(line);
    // Stepping past the newline means a final one opens no extra empty line: "a\n" is one line,
    // "a\n\n" is two.
    pos = end + 1;
  }
  if (lines.size() > kMaxTextLines) {
    return fail(kMaxTextLines + 1, "more than " + std::to_string(kMaxTextLines) + " lines (" +
                                       std::to_string(lines.size()) + "); the viewer keeps the first 255");
  }
  std::string out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    for (std::size_t at = 0; at < line.size(); ++at) {
      // Must run on the source bytes, before conversion: afterwards a code below 32 may be a
      // legitimate glyph and could not be told from a stray tab.
      if (static_cast<unsigned char>(line[at]) < 32) {
        return fail(i + 1, "column " + std::to_string(CharactersBefore(line, at) + 1) +
                               ": a control character (tabs are not expanded: use spaces)");
      }
    }
    std::size_t bad_at = 0;
    const auto converted = pc::Utf8ToCp437(line, &bad_at);
    if (!converted) {
      return fail(i + 1, "column " + std::to_string(CharactersBefore(line, bad_at) + 1) +
                             ": a character code page 437 does not have, or text that is not UTF-8");
    }
    // Some glyphs have codes that double as control codes; the note ♪, for instance, is code 13.
    // The source character is valid, so only the converted byte shows the clash. One byte is now
    // one character, so the index gives the column directly.
    for (std::size_t at = 0; at < converted->size(); ++at) {
      const auto code = static_cast<std::uint8_t>((*converted)[at]);
      if (code == 10 || code == 13 || code == 14) {
        return fail(i + 1, "column " + std::to_string(at + 1) + ": the glyph of code " + std::to_string(code) +
                               ", which the viewer reads as a line end or skips");
      }
    }
    // Measured after conversion, so accented letters count once and not by their UTF-8 bytes.
    if (converted->size() > kMaxTextLineChars) {
      return fail(i + 1, std::to_string(converted->size()) + " characters, more than the " +
                             std::to_string(kMaxTextLineChars) + " the viewer shows");
    }
    // The line end goes before every line but the first, so the article does not finish with one:
    // "a\nb\n" becomes "a", CR LF, "b", four bytes.
    if (i > 0) out += kLineEnd;
    out += *converted;
  }
  return out;
}

// range_end is inclusive, so a range of 100 to 199 holds 100 bytes. An ANSI page may use them all;
// a text article may use 99, which leaves at least one fill byte after it.
std::size_t RangeCapacity(const ContentsEntry& entry) {
  const auto span = static_cast<std::size_t>(entry.range_end - entry.range_start);
  return entry.action == ItemAction::kAnsiPage ? span + 1 : span;
}

std::optional<DataFileImage> BuildDataFile(const std::vector<SourceFile>& sources, std::vector<std::string>* errors) {
  std::vector<std::string> problems;
  std::vector<const ContentsEntry*> in_file_order;
  std::int32_t file_end = 0;
  for (const ContentsEntry& entry : reader::kTableOfContents) {
    if (entry.action == ItemAction::kQuit) continue;
    in_file_order.push_back(&entry);
    // The last byte of the furthest range fixes the file's length, hence the 1 added to an
    // inclusive end.
    file_end = std::max(file_end, entry.range_end + 1);
  }
  std::sort(in_file_order.begin(), in_file_order.end(),
            [](const ContentsEntry* a, const ContentsEntry* b) { return a->range_start < b->range_start; });

  // Each item's article bytes, checked against its kind and range.
  std::map<const ContentsEntry*, std::pair<std::string, std::string>> placed;  // entry -> path, bytes
  std::vector<std::string> notes;
  for (const SourceFile& source : sources) {
    std::string error;
    const auto name = ParseSourceName(source.path, &error);
    if (!name) {
      problems.push_back(error);
      continue;
    }
    const ContentsEntry* entry = reader::FindContentsEntry(name->menu, name->item);
    if (!entry || entry->action == ItemAction::kQuit) {
      problems.push_back(QuoteText(source.path) + ": the table of contents has no article " +
                         std::to_string(name->menu) + "." + std::to_string(name->item));
      continue;
    }
    const std::string label = ItemLabel(*entry);
    if (entry->action != name->kind) {
      problems.push_back(QuoteText(source.path) + ": " + label + " is a " + KindName(entry->action) +
                         " article, this is a " + KindName(name->kind) + " source");
      continue;
    }
    // Only accepted sources are in the map, so a refused first source does not make a later one
    // for the same item a duplicate.
    if (placed.count(entry)) {
      problems.push_back(QuoteText(source.path) + ": a second source for " + label + " (the first is " +
                         QuoteText(placed[entry].first) + ")");
      continue;
    }
    std::string bytes = source.bytes;
    if (entry->action == ItemAction::kTextPage) {
      const auto text = ConvertTextArticle(source.path, source.bytes, &error);
      if (!text) {
        problems.push_back(error + " (in " + label + ")");
        continue;
      }
      bytes = *text;
    } else if (const SaucedPage split = SplitSauce(bytes); split.record) {
      // As an ANSI editor saves a page: the record would be drawn as text.
      bytes = split.page;
      // Sizes are checked below on the page alone, so the dropped record never counts against the
      // buffer or the range.
      notes.push_back(DescribeDroppedSauce(source.path, *split.record, bytes.size()));
    }
    if (entry->action == ItemAction::kAnsiPage && bytes.size() > kMaxAnsiPageBytes) {
      problems.push_back(QuoteText(source.path) + ": " + label + " is " + std::to_string(bytes.size()) +
                         " bytes, more than the page buffer's " + std::to_string(kMaxAnsiPageBytes));
      continue;
    }
    if (bytes.size() > RangeCapacity(*entry)) {
      problems.push_back(QuoteText(source.path) + ": " + label + " is " + std::to_string(bytes.size()) +
                         " bytes, longer than its range of " + std::to_string(RangeCapacity(*entry)));
      continue;
    }
    placed[entry] = {source.path, bytes};
  }

  DataFileImage image;
  image.warnings = notes;
  // The whole file starts as the between-articles byte; the header and the ranges then overwrite
  // their parts, and what remains is the gaps.
  image.bytes.assign(static_cast<std::size_t>(file_end), static_cast<std::uint8_t>(kBetweenArticles));
  const std::string header = MakeHeader(in_file_order);
  // front() relies on the table having at least one article, and on the sort above to make it the
  // lowest offset.
  const auto header_room = static_cast<std::size_t>(in_file_order.front()->range_start);
  // The extra byte is for the end-of-file mark, which must also fit before the first article.
  if (header.size() + 1 > header_room) {
    problems.push_back("the header takes " + std::to_string(header.size()) + " bytes, more than the " +
                       std::to_string(header_room) + " before the first article");
  } else {
    std::copy(header.begin(), header.end(), image.bytes.begin());
    std::fill(image.bytes.begin() + static_cast<std::ptrdiff_t>(header.size()),
              image.bytes.begin() + static_cast<std::ptrdiff_t>(header_room), ' ');
    // Written after the spaces, since it replaces the first of them.
    image.bytes[header.size()] = kDosEndOfFile;
  }

  for (const ContentsEntry* entry : in_file_order) {
    LaidArticle laid;
    laid.entry = entry;
    const auto start = static_cast<std::size_t>(entry->range_start);
    const std::size_t range_bytes = static_cast<std::size_t>(entry->range_end - entry->range_start) + 1;
    const std::uint8_t fill = entry->action == ItemAction::kAnsiPage ? kAnsiFill : kTextFill;
    // Fill goes in before the article, which then covers the front of it; the other order would
    // wipe the text.
    std::fill_n(image.bytes.begin() + static_cast<std::ptrdiff_t>(start), range_bytes, fill);
    // The map is keyed by address, so FindContentsEntry must point into the same table that
    // in_file_order was built from.
    const auto found = placed.find(entry);
    if (found == placed.end()) {
      image.warnings.push_back("no source for " + ItemLabel(*entry) + ": its range is all fill");
    } else {
      laid.path = found->second.first;
      const std::string& bytes = found->second.second;
      std::copy(bytes.begin(), bytes.end(), image.bytes.begin() + static_cast<std::ptrdiff_t>(start));
      laid.size = bytes.size();
      // In a range of 1000 bytes, 849 bytes warn (84900 is under 85000) and 850 do not. ANSI pages
      // are exempt.
      if (entry->action == ItemAction::kTextPage && 100 * laid.size < kFullEnoughPercent * range_bytes) {
        image.warnings.push_back(laid.path + ": " + ItemLabel(*entry) + " takes " + std::to_string(laid.size) +
                                 " of its range's " + std::to_string(range_bytes) + " bytes (" +
                                 std::to_string(100 * laid.size / range_bytes) + "%, under " +
                                 std::to_string(kFullEnoughPercent) + "%); the rest is fill, which the viewer skips");
      }
    }
    // Cannot go below zero, because RangeCapacity is at most range_bytes.
    laid.fill = range_bytes - laid.size;
    image.articles.push_back(laid);
  }

  if (!problems.empty()) {
    // Replaces whatever the caller's list held. The image is dropped together with its warnings,
    // so a failed build reports refusals only.
    if (errors) *errors = problems;
    return std::nullopt;
  }
  return image;
}

// Unlike the header, this shows the hidden menu's numbers and titles too, as it is meant for
// whoever builds the file. Each record's entry must point to a live table entry.
std::string ListDataFile(const DataFileImage& image) {
  std::string out = "  first    last  item  kind   range   size   fill  title\n";
  for (const LaidArticle& laid : image.articles) {
    const ContentsEntry& entry = *laid.entry;
    char line[256];
    std::snprintf(line, sizeof line, "%7d %7d  %d.%d   %-4s  %6zu %6zu %6zu  %.*s%s\n", entry.range_start,
                  entry.range_end, entry.menu, entry.item, KindName(entry.action).c_str(),
                  static_cast<std::size_t>(entry.range_end - entry.range_start) + 1, laid.size, laid.fill,
                  static_cast<int>(entry.title.size()), entry.title.data(), laid.path.empty() ? "  (no source)" : "");
    out += line;
  }
  return out;
}

}  // namespace tools
