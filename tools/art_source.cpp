/*
 * Reads a text picture into a grid of character and attribute cells. The source is walked once,
 * line by line, filling a palette and two layers of rows, each row kept with its source line
 * number so that later errors can point at it. Only then are the layers laid over each other: a
 * colour key decides that a cell is drawn and in which attribute, and the character layer says
 * what stands there. The file loader hands its bytes to the same parser and puts the path before
 * the parser's message.
 */
#include "tools/art_source.h"

#include <map>
#include <vector>

#include "pc/cp437.h"
#include "platform/quote_text.h"
#include "platform/regular_file.h"

namespace tools {
namespace {

// The values also index the seen flags in ParseArt, so a new section needs a larger array there.
enum class Section { kNone, kPalette, kChars, kColors };

std::string_view TrimRight(std::string_view line) {
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) {
    line.remove_suffix(1);
  }
  return line;
}

// Takes exactly two digits in either case: "1F" gives 1, then 1 * 16 + 15 = 31.
std::optional<int> HexByte(std::string_view text) {
  if (text.size() != 2) return std::nullopt;
  int value = 0;
  for (char c : text) {
    value *= 16;
    if (c >= '0' && c <= '9') value += c - '0';
    else if (c >= 'A' && c <= 'F') value += c - 'A' + 10;
    else if (c >= 'a' && c <= 'f') value += c - 'a' + 10;
    else return std::nullopt;
  }
  return value;
}

}  // namespace

// Keys are looked up only after the last line is read, so the sections may come in any order. The
// palette itself may be missing, but then the first colour key fails.
std::optional<Art> ParseArt(std::string_view source, ArtError* error) {
  auto fail = [&](int line, std::string message) -> std::optional<Art> {
    if (error) *error = {line, std::move(message)};
    return std::nullopt;
  };
  std::map<char, std::uint8_t> palette;
  std::vector<std::pair<int, std::string>> chars;   // source line, cp437 bytes
  std::vector<std::pair<int, std::string>> colors;  // source line, keys
  Section section = Section::kNone;
  bool seen[4] = {};

  int line_no = 0;
  std::size_t pos = 0;
  // The <= lets an empty source, or the empty piece after a final newline, reach the break below,
  // which keeps it from counting as a row.
  while (pos <= source.size()) {
    std::size_t end = source.find('\n', pos);
    if (end == std::string_view::npos) end = source.size();
    std::string_view raw = source.substr(pos, end - pos);
    const bool last = end >= source.size();
    pos = end + 1;
    ++line_no;
    if (last && raw.empty()) break;
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);

    // Headers are matched before the section's own rules and must fill the line exactly, so a
    // picture row cannot consist of just one of these words.
    if (raw == "[palette]" || raw == "[chars]" || raw == "[colors]") {
      section = raw == "[palette]" ? Section::kPalette : raw == "[chars]" ? Section::kChars : Section::kColors;
      if (seen[static_cast<int>(section)]) return fail(line_no, "section " + std::string(raw) + " given twice");
      seen[static_cast<int>(section)] = true;
      continue;
    }
    switch (section) {
      case Section::kNone: {
        const std::string_view text = TrimRight(raw);
        if (!text.empty() && text.front() != '#') return fail(line_no, "text before the first section");
        break;
      }
      case Section::kPalette: {
        std::string_view text = TrimRight(raw);
        if (const std::size_t hash = text.find(" #"); hash != std::string_view::npos) {
          text = TrimRight(text.substr(0, hash));
        }
        // A line starting with # is a comment, so # can never be a colour key.
        if (text.empty() || text.front() == '#') break;
        // "k = AA"
        if (text.size() != 6 || text[1] != ' ' || text[2] != '=' || text[3] != ' ') {
          return fail(line_no, "palette lines read 'k = AA'");
        }
        const char key = text[0];
        if (key <= ' ' || key > '~') return fail(line_no, "a colour key is a printable character, not a space");
        const auto attr = HexByte(text.substr(4));
        if (!attr) return fail(line_no, "the attribute is two hex digits");
        if (palette.count(key)) return fail(line_no, std::string("colour key '") + key + "' given twice");
        palette[key] = static_cast<std::uint8_t>(*attr);
        break;
      }
      // Rows are taken whole: # is a picture character here, and trailing spaces count towards the
      // 80 columns.
      case Section::kChars: {
        std::size_t bad = 0;
        auto bytes = pc::Utf8ToCp437(raw, &bad);
        if (!bytes) return fail(line_no, "column " + std::to_string(bad + 1) + ": not a code page 437 character");
        chars.emplace_back(line_no, std::move(*bytes));
        break;
      }
      case Section::kColors:
        colors.emplace_back(line_no, std::string(TrimRight(raw)));
        break;
    }
  }
  if (!seen[static_cast<int>(Section::kChars)] || !seen[static_cast<int>(Section::kColors)]) {
    return fail(0, "an art source needs [chars] and [colors] sections");
  }
  // Trailing empty lines of a layer are no rows.
  while (!chars.empty() && chars.back().second.find_first_not_of(' ') == std::string::npos) chars.pop_back();
  while (!colors.empty() && colors.back().second.empty()) colors.pop_back();
  // Index 25 is the 26th row, the first one too many.
  if (chars.size() > kArtRows) return fail(chars[kArtRows].first, "more than 25 rows of characters");
  if (colors.size() > kArtRows) return fail(colors[kArtRows].first, "more than 25 rows of colours");

  Art art;
  art.rows = static_cast<int>(std::max(chars.size(), colors.size()));
  for (std::size_t r = 0; r < chars.size(); ++r) {
    if (chars[r].second.size() > kArtColumns) return fail(chars[r].first, "more than 80 characters");
  }
  for (std::size_t r = 0; r < colors.size(); ++r) {
    const auto& [src_line, keys] = colors[r];
    if (keys.size() > kArtColumns) return fail(src_line, "more than 80 colour keys");
    for (std::size_t c = 0; c < keys.size(); ++c) {
      if (keys[c] == ' ') continue;
      const auto found = palette.find(keys[c]);
      if (found == palette.end()) {
        return fail(src_line,
                    "column " + std::to_string(c + 1) + ": colour key '" + keys[c] + "' is not in the palette");
      }
      // The size checks above keep r and c within the page; at() counts from 1.
      ArtCell& cell = art.at(static_cast<int>(r) + 1, static_cast<int>(c) + 1);
      cell.drawn = true;
      cell.attr = found->second;
      const std::string& row_chars = r < chars.size() ? chars[r].second : std::string();
      // A key beyond the end of its character row still draws a space, so a background can be
      // painted without padding the characters.
      cell.ch = c < row_chars.size() ? static_cast<std::uint8_t>(row_chars[c]) : 32;
    }
  }
  // A character with no colour would be silently lost: refuse it.
  for (std::size_t r = 0; r < chars.size(); ++r) {
    const std::string& row_chars = chars[r].second;
    for (std::size_t c = 0; c < row_chars.size(); ++c) {
      // Spaces need no key; without one the cell just stays undrawn.
      if (row_chars[c] != ' ' && !art.at(static_cast<int>(r) + 1, static_cast<int>(c) + 1).drawn) {
        return fail(chars[r].first, "column " + std::to_string(c + 1) + ": a character with no colour key");
      }
    }
  }
  return art;
}

std::optional<Art> LoadArtFile(const std::string& path, std::string* error) {
  std::string why;
  const auto bytes = platform::ReadRegularFile(path, kMaxArtSourceBytes, &why);
  if (!bytes) {
    if (error) *error = platform::QuoteText(path) + ": " + why;
    return std::nullopt;
  }
  ArtError art_error;
  auto art = ParseArt(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), &art_error);
  if (!art && error) {
    *error = platform::QuoteText(path) + (art_error.line > 0 ? ":" + std::to_string(art_error.line) : "") + ": " +
             art_error.message;
  }
  return art;
}

}  // namespace tools
