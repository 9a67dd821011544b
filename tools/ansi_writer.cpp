#include "tools/ansi_writer.h"

#include <algorithm>
#include <array>
#include <map>

#include "pc/ansi_escape.h"
#include "pc/attribute.h"
#include "pc/colours.h"

namespace tools {
namespace {

constexpr int kColumns = kArtColumns;
constexpr int kRows = kArtRows;
constexpr std::uint8_t kCarriageReturn = 13;
constexpr std::uint8_t kBackspace = 8;
constexpr std::uint8_t kLastControl = 27;  // 0-26 are acted on or dropped, 27 is ESC
constexpr std::uint8_t kSpace = 32;
constexpr std::uint8_t kLookOfBlank = pc::kBackgroundBits | pc::kBlinkBit;  // all a blank shows
// Gaps this short are cheaper to cover with spaces than with ESC [ n C.
constexpr int kLongestSpaceGap = 3;

// The interpreter's rendition: what SGR sequences have set so far.
struct Pen {
  bool bold = false;
  bool blink = false;
  std::uint8_t fg = 7;
  std::uint8_t bg = 0;
};

std::uint8_t PenAttr(const Pen& pen) {
  return static_cast<std::uint8_t>(pen.bg << 4 | pen.fg | (pen.bold ? pc::kBrightBit : 0) |
                                   (pen.blink ? pc::kBlinkBit : 0));
}

struct Shown {
  std::uint8_t ch = 0;
  std::uint8_t attr = 0;
};
using Cells = std::array<Shown, kColumns * kRows>;

// The page as written so far: the bytes, and what the interpreter then has
// on the screen, at its cursor and in its rendition.
struct PageState {
  std::string out;
  int row = 1;
  int column = 1;
  Pen pen;
  Cells screen{};
};

int Index(int row, int column) { return (row - 1) * kColumns + (column - 1); }

bool ShowsRight(const PageState& page, const Cells& target, int i) {
  return CellsLookAlike(page.screen[i].ch, page.screen[i].attr, target[i].ch, target[i].attr);
}

using pc::CsiCount;

std::string Shortest(std::initializer_list<std::string> options) {
  return *std::min_element(options.begin(), options.end(),
                           [](const std::string& a, const std::string& b) { return a.size() < b.size(); });
}

std::string MoveAlongRow(int from, int to) {
  if (to == from) return {};
  if (to > from) return CsiCount(to - from, 'C');
  return Shortest({CsiCount(from - to, 'D'), std::string(pc::kCsi) + ";" + std::to_string(to) + "H"});
}

std::string MoveToCell(int row, int column) { return pc::CursorTo(row, column); }

// The fewest bytes that take the cursor from one cell to another without
// ever stepping past row 25 (which would scroll).
std::string CursorMove(int from_row, int from_column, int row, int column) {
  if (row == from_row) return MoveAlongRow(from_column, column);
  const int rows = row - from_row;
  if (rows > 0) {
    std::string returns(static_cast<std::size_t>(rows), static_cast<char>(kCarriageReturn));
    if (column > 1) returns += CsiCount(column - 1, 'C');
    return Shortest({returns, CsiCount(rows, 'B') + MoveAlongRow(from_column, column), MoveToCell(row, column)});
  }
  return Shortest({CsiCount(-rows, 'A') + MoveAlongRow(from_column, column), MoveToCell(row, column)});
}

// The shortest SGR sequence that gives the attribute, choosing between a
// change of what differs and a reset followed by what the reset misses.
// With the foreground free (a blank is about to be written) it and bold
// are kept as they stand. An empty first parameter counts as 0, so "ESC [;1m" resets
// and sets bold in one byte less than "ESC [0;1m".
std::string PenChange(const Pen& from, std::uint8_t attr, bool foreground_matters, Pen* to) {
  const bool attr_bold = (attr & pc::kBrightBit) != 0;
  const bool blink = pc::Blinks(attr);
  const std::uint8_t fg = pc::Foreground(attr) & ~pc::kBrightBit;
  const std::uint8_t bg = pc::Background(attr);
  std::string best;
  bool found = false;
  for (const bool reset : {false, true}) {
    const Pen base = reset ? Pen{} : from;
    // Bold only brightens the foreground, so it is free along with it.
    const bool bold = foreground_matters ? attr_bold : base.bold;
    if (!reset && ((base.bold && !bold) || (base.blink && !blink))) continue;  // only a reset clears these
    std::vector<std::string> params;
    Pen result = base;
    if (bold && !base.bold) params.push_back("1"), result.bold = true;
    if (blink && !base.blink) params.push_back("5"), result.blink = true;
    if (foreground_matters && base.fg != fg)
      params.push_back("3" + std::to_string(pc::kAnsiColourSwap[fg])), result.fg = fg;
    if (base.bg != bg) params.push_back("4" + std::to_string(pc::kAnsiColourSwap[bg])), result.bg = bg;
    std::string seq;
    if (reset || !params.empty()) {
      seq = pc::kCsi;
      for (std::size_t k = 0; k < params.size(); ++k) seq += (k == 0 && !reset ? "" : ";") + params[k];
      seq += 'm';
    }
    if (!found || seq.size() < best.size()) {
      best = seq;
      *to = result;
      found = true;
    }
  }
  return best;
}

void MoveCursor(PageState& page, int row, int column) {
  page.out += CursorMove(page.row, page.column, row, column);
  page.row = row;
  page.column = column;
}

void SetPen(PageState& page, std::uint8_t attr, bool foreground_matters) {
  Pen pen;
  page.out += PenChange(page.pen, attr, foreground_matters, &pen);
  page.pen = pen;
}

// One character at the cursor. Column 80 hands the cursor on to column 1
// of the next row.
void PutCharacter(PageState& page, std::uint8_t ch) {
  page.out += static_cast<char>(ch);
  page.screen[Index(page.row, page.column)] = {ch, PenAttr(page.pen)};
  if (page.column == kColumns) {
    ++page.row;
    page.column = 1;
  } else {
    ++page.column;
  }
}

// Writes one row. With erase_at set, the row from that column on is first
// erased to blanks in erase_attr (ESC [K), and only what then still shows
// wrong is drawn over it.
PageState WriteRow(PageState page, const Cells& target, int row, int erase_at, std::uint8_t erase_attr) {
  for (int column = 1; column <= kColumns; ++column) {
    if (column == erase_at) {
      MoveCursor(page, row, column);
      SetPen(page, erase_attr, false);
      page.out += pc::kEraseToLineEnd;
      for (int c = column; c <= kColumns; ++c) page.screen[Index(row, c)] = {kSpace, PenAttr(page.pen)};
    }
    const int i = Index(row, column);
    if (ShowsRight(page, target, i)) continue;

    const int gap = column - page.column;
    bool spaces_fit = page.row == row && gap > 0 && gap <= kLongestSpaceGap;
    for (int c = page.column; spaces_fit && c < column; ++c) {
      const Shown& want = target[Index(row, c)];
      spaces_fit = CellsLookAlike(kSpace, PenAttr(page.pen), want.ch, want.attr);
    }
    if (spaces_fit) {
      while (page.column < column) PutCharacter(page, kSpace);
    } else {
      MoveCursor(page, row, column);
    }

    const Shown want = target[i];
    const bool blank = pc::IsBlankGlyph(want.ch);
    SetPen(page, want.attr, !blank);
    if (row == kRows && column == kColumns) {
      // Backspace blanks the cell under the cursor without moving it.
      page.out += static_cast<char>(kBackspace);
      page.screen[i] = {kSpace, PenAttr(page.pen)};
    } else {
      PutCharacter(page, want.ch == 0 ? kSpace : want.ch);
    }
  }
  return page;
}

// Where an erase to end of line might pay: at the row's first wrong cell,
// and where a run of blanks of one background starts that lasts to column
// 80, for the one or two backgrounds most common among the row's blanks.
std::vector<std::pair<int, std::uint8_t>> EraseChoices(const PageState& page, const Cells& target, int row) {
  int first = 0;
  for (int c = 1; c <= kColumns && first == 0; ++c) {
    if (!ShowsRight(page, target, Index(row, c))) first = c;
  }
  std::vector<std::pair<int, std::uint8_t>> choices;
  if (first == 0) return choices;
  std::map<std::uint8_t, int> blanks;  // look of a coloured blank -> cells
  for (int c = first; c <= kColumns; ++c) {
    const Shown& want = target[Index(row, c)];
    if (pc::IsBlankGlyph(want.ch) && (want.attr & kLookOfBlank) != 0) ++blanks[want.attr & kLookOfBlank];
  }
  std::vector<std::pair<int, std::uint8_t>> by_count;
  for (const auto& [look, count] : blanks) by_count.emplace_back(count, look);
  std::sort(by_count.rbegin(), by_count.rend());
  if (by_count.size() > 2) by_count.resize(2);
  for (const auto& [count, look] : by_count) {
    choices.emplace_back(first, look);
    int run = kColumns + 1;
    while (run > first && pc::IsBlankGlyph(target[Index(row, run - 1)].ch) &&
           (target[Index(row, run - 1)].attr & kLookOfBlank) == look) {
      --run;
    }
    if (run > first && run <= kColumns) choices.emplace_back(run, look);
  }
  return choices;
}

}  // namespace

bool CellsLookAlike(std::uint8_t ch_a, std::uint8_t attr_a, std::uint8_t ch_b, std::uint8_t attr_b) {
  if (pc::IsBlankGlyph(ch_a) && pc::IsBlankGlyph(ch_b)) return (attr_a & kLookOfBlank) == (attr_b & kLookOfBlank);
  return ch_a == ch_b && attr_a == attr_b;
}

std::optional<std::vector<std::uint8_t>> WriteAnsiPage(const Art& art, AnsiWriteError* error) {
  Cells target{};
  for (int row = 1; row <= kRows; ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      Shown& want = target[Index(row, column)];
      ArtCellOnPage(art, row, column, &want.ch, &want.attr);
      if (CellsLookAlike(want.ch, want.attr, 0, 0)) continue;
      const char* problem = nullptr;
      if (!pc::IsBlankGlyph(want.ch) && want.ch <= kLastControl) {
        problem = "codes 1-27 are control codes to the page, not characters";
      } else if (!pc::IsBlankGlyph(want.ch) && row == kRows && column == kColumns) {
        problem = "only a blank fits row 25, column 80: a character there scrolls the page";
      }
      if (problem) {
        if (error) *error = {row, column, problem};
        return std::nullopt;
      }
    }
  }

  PageState page;
  for (int row = 1; row <= kRows; ++row) {
    PageState best = WriteRow(page, target, row, 0, 0);
    for (const auto& [column, look] : EraseChoices(page, target, row)) {
      PageState tried = WriteRow(page, target, row, column, look);
      if (tried.out.size() < best.out.size()) best = std::move(tried);
    }
    page = std::move(best);
  }
  return std::vector<std::uint8_t>(page.out.begin(), page.out.end());
}

}  // namespace tools
