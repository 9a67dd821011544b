#include "platform/terminal/row_shift.h"

#include <algorithm>
#include <string_view>

#include "pc/ansi_escape.h"
#include "pc/attribute.h"
#include "pc/cp437.h"

namespace platform {
namespace {

constexpr int kRows = pc::kTextRows;
constexpr int kColumns = pc::kTextColumns;
// A key no cell has: an unknown cell matches nothing.
constexpr std::uint32_t kNoMatch = 0xFFFFFFFFu;

// What a cell looks like, as one number: a blank shows only its background.
std::uint32_t LookKey(std::uint8_t ch, std::uint8_t attr) {
  if (pc::IsBlankGlyph(ch)) return 0x10000u | pc::Background(attr);
  return (static_cast<std::uint32_t>(ch) << 8) | attr;
}

std::uint32_t BlankKey(int background) { return 0x10000u | static_cast<std::uint32_t>(background & 7); }

// About what a shift costs, for ranking the candidates; the plan counts
// the exact bytes.
constexpr int kShiftBytes = 16;

// Bytes of the cursor's way from home down to a margin row, column 1: the
// line feeds stop short of the margin, so none of them scrolls.
std::string DownFromHome(int row) {
  if (row == 0) return {};
  std::string cup = pc::CursorTo(row + 1, 1);
  if (static_cast<std::size_t>(row) <= cup.size()) return std::string(static_cast<std::size_t>(row), '\n');
  return cup;
}

std::string Repeat(const char* s, int n) {
  std::string out;
  for (int k = 0; k < n; ++k) out += s;
  return out;
}

}  // namespace

void ApplyRowShift(TerminalCells& t, const RowShift& s, int fill_background) {
  const int n = s.amount > 0 ? s.amount : -s.amount;
  const int height = s.bottom - s.top + 1;
  auto copy_row = [&t](int to, int from) {
    std::copy_n(t.cells.begin() + from * kColumns * 2, kColumns * 2, t.cells.begin() + to * kColumns * 2);
    std::copy_n(t.unknown.begin() + from * kColumns, kColumns, t.unknown.begin() + to * kColumns);
  };
  auto blank_row = [&t, fill_background](int row) {
    for (int c = 0; c < kColumns; ++c) {
      const int i = row * kColumns + c;
      t.cells[static_cast<std::size_t>(2 * i)] = ' ';
      t.cells[static_cast<std::size_t>(2 * i + 1)] =
          static_cast<std::uint8_t>(fill_background < 0 ? 0 : (fill_background & 7) << 4);
      t.unknown[static_cast<std::size_t>(i)] = fill_background < 0;
    }
  };
  if (s.amount > 0) {
    for (int r = s.top; r <= s.bottom; ++r) {
      if (r + n <= s.bottom && n < height) {
        copy_row(r, r + n);
      } else {
        blank_row(r);
      }
    }
  } else {
    for (int r = s.bottom; r >= s.top; --r) {
      if (r - n >= s.top && n < height) {
        copy_row(r, r - n);
      } else {
        blank_row(r);
      }
    }
  }
}

std::string RowShiftBytes(const RowShift& s, bool scroll_up_down) {
  const int n = s.amount > 0 ? s.amount : -s.amount;
  // DECSTBM homes the cursor. Up: line feeds at the bottom margin, or DL
  // at the top one; down: reverse indexes at the top margin, or IL there.
  // SU and SD scroll the region from where the cursor is, home included.
  std::string move;
  if (s.amount > 0) {
    std::string by_feed = DownFromHome(s.bottom) + std::string(static_cast<std::size_t>(n), '\n');
    std::string by_delete = DownFromHome(s.top) + pc::CsiCount(n, 'M');
    move = by_feed.size() <= by_delete.size() ? by_feed : by_delete;
  } else {
    std::string by_index = DownFromHome(s.top) + Repeat("\x1bM", n);
    std::string by_insert = DownFromHome(s.top) + pc::CsiCount(n, 'L');
    move = by_index.size() <= by_insert.size() ? by_index : by_insert;
  }
  if (scroll_up_down) {
    std::string by_scroll = pc::CsiCount(n, s.amount > 0 ? 'S' : 'T');
    if (by_scroll.size() < move.size()) move = std::move(by_scroll);
  }
  return std::string(pc::kCsi) + std::to_string(s.top + 1) + ";" + std::to_string(s.bottom + 1) + "r" + move +
         std::string(pc::kCsi) + "r";
}

bool HasScrollUpDown(const char* term) {
  if (!term) return false;
  const std::string_view name(term);
  for (const std::string_view family :
       {"xterm", "rxvt", "tmux", "screen", "vte", "gnome", "konsole", "alacritty", "foot", "kitty"}) {
    if (name.substr(0, family.size()) == family) return true;
  }
  return false;
}

std::vector<RowShift> FindRowShifts(const TerminalCells& shown, pc::TextMemory wanted, int fill_background,
                                    std::size_t limit) {
  // Every row as its cells' looks, and each wanted cell's weight: the
  // bytes of its glyph, one for a blank.
  std::array<std::uint32_t, pc::kTextCells> old_key{};
  std::array<std::uint32_t, pc::kTextCells> new_key{};
  std::array<int, pc::kTextCells> weight{};
  for (int i = 0; i < pc::kTextCells; ++i) {
    const auto at = static_cast<std::size_t>(2 * i);
    old_key[static_cast<std::size_t>(i)] =
        shown.unknown[static_cast<std::size_t>(i)] ? kNoMatch : LookKey(shown.cells[at], shown.cells[at + 1]);
    new_key[static_cast<std::size_t>(i)] = LookKey(wanted[at], wanted[at + 1]);
    weight[static_cast<std::size_t>(i)] =
        pc::IsBlankGlyph(wanted[at]) ? 1 : static_cast<int>(pc::Cp437ToUtf8(wanted[at]).size());
  }
  // Rows hashed, so that rows with nothing in common are passed over fast.
  std::array<std::uint64_t, kRows> old_hash{};
  std::array<std::uint64_t, kRows> new_hash{};
  for (int r = 0; r < kRows; ++r) {
    std::uint64_t a = 1469598103934665603ull;
    std::uint64_t b = a;
    for (int c = 0; c < kColumns; ++c) {
      a = (a ^ old_key[static_cast<std::size_t>(r * kColumns + c)]) * 1099511628211ull;
      b = (b ^ new_key[static_cast<std::size_t>(r * kColumns + c)]) * 1099511628211ull;
    }
    old_hash[static_cast<std::size_t>(r)] = a;
    new_hash[static_cast<std::size_t>(r)] = b;
  }
  // gain[j][src]: the weight of wanted row j that old row src shows; whole
  // equal rows by their hash, the rest cell by cell.
  auto row_match = [&](int j, int src) {
    int total = 0;
    if (old_hash[static_cast<std::size_t>(src)] == new_hash[static_cast<std::size_t>(j)]) {
      bool same = true;
      for (int c = 0; c < kColumns && same; ++c) {
        same = old_key[static_cast<std::size_t>(src * kColumns + c)] ==
               new_key[static_cast<std::size_t>(j * kColumns + c)];
      }
      if (same) {
        for (int c = 0; c < kColumns; ++c) total += weight[static_cast<std::size_t>(j * kColumns + c)];
        return total;
      }
    }
    for (int c = 0; c < kColumns; ++c) {
      const auto i = static_cast<std::size_t>(j * kColumns + c);
      if (old_key[static_cast<std::size_t>(src * kColumns + c)] == new_key[i]) total += weight[i];
    }
    return total;
  };
  std::array<std::array<int, kRows>, kRows> match{};
  for (int j = 0; j < kRows; ++j) {
    for (int src = 0; src < kRows; ++src)
      match[static_cast<std::size_t>(j)][static_cast<std::size_t>(src)] = row_match(j, src);
  }
  // What a row scrolled in would already show: blanks of the fill colour.
  std::array<int, kRows> fill{};
  if (fill_background >= 0) {
    const std::uint32_t blank = BlankKey(fill_background);
    for (int j = 0; j < kRows; ++j) {
      for (int c = 0; c < kColumns; ++c) {
        const auto i = static_cast<std::size_t>(j * kColumns + c);
        if (new_key[i] == blank) fill[static_cast<std::size_t>(j)] += weight[i];
      }
    }
  }

  struct Scored {
    RowShift shift;
    int saving;
  };
  std::vector<Scored> best;
  for (int d = 1; d < kRows; ++d) {
    for (const int direction : {1, -1}) {
      // moved[j]: what row j gains by taking the row d away from it;
      // blank[j]: what it gains by being scrolled in blank.
      std::array<int, kRows + 1> moved{};
      std::array<int, kRows + 1> blank{};
      for (int j = 0; j < kRows; ++j) {
        const int keep = match[static_cast<std::size_t>(j)][static_cast<std::size_t>(j)];
        const int src = j + direction * d;
        const int move_gain = src >= 0 && src < kRows
                                  ? match[static_cast<std::size_t>(j)][static_cast<std::size_t>(src)] - keep
                                  : -1000000;
        moved[static_cast<std::size_t>(j + 1)] = moved[static_cast<std::size_t>(j)] + move_gain;
        blank[static_cast<std::size_t>(j + 1)] =
            blank[static_cast<std::size_t>(j)] + fill[static_cast<std::size_t>(j)] - keep;
      }
      Scored top{{0, 0, 0}, 0};
      // A band from row 1 upwards would hand its top rows to xterm's
      // scrollback, and the whole screen would scroll the picture: neither.
      for (int t = direction > 0 ? 1 : 0; t < kRows; ++t) {
        for (int b = t + d; b < kRows; ++b) {
          if (t == 0 && b == kRows - 1) continue;
          // Up: rows t..b-d take rows d below, b-d+1..b come in blank.
          // Down: rows t+d..b take rows d above, t..t+d-1 come in blank.
          const int moved_from = direction > 0 ? t : t + d;
          const int moved_to = direction > 0 ? b - d : b;
          const int blank_from = direction > 0 ? b - d + 1 : t;
          const int blank_to = direction > 0 ? b : t + d - 1;
          const int saving =
              moved[static_cast<std::size_t>(moved_to + 1)] - moved[static_cast<std::size_t>(moved_from)] +
              blank[static_cast<std::size_t>(blank_to + 1)] - blank[static_cast<std::size_t>(blank_from)] - kShiftBytes;
          if (saving > top.saving) top = {RowShift{t, b, direction * d}, saving};
        }
      }
      if (top.saving > 0) best.push_back(top);
    }
  }
  std::stable_sort(best.begin(), best.end(), [](const Scored& a, const Scored& b) { return a.saving > b.saving; });
  std::vector<RowShift> shifts;
  for (std::size_t k = 0; k < best.size() && k < limit; ++k) shifts.push_back(best[k].shift);
  return shifts;
}

ShiftPlan PlanRowShifts(const ShownCells& shown, pc::TextMemory wanted, int fill_background, const std::string& lead_in,
                        const RepairCost& repair, bool scroll_up_down) {
  constexpr int kMostShifts = 3;
  constexpr std::size_t kTried = 4;
  ShiftPlan plan;
  plan.after.cells = shown;
  plan.total = repair(plan.after, false);
  for (int round = 0; round < kMostShifts; ++round) {
    bool improved = false;
    ShiftPlan next = plan;
    for (const RowShift& shift : FindRowShifts(plan.after, wanted, fill_background, kTried)) {
      ShiftPlan trial = plan;
      if (trial.shifts.empty()) trial.bytes = lead_in;
      trial.bytes += RowShiftBytes(shift, scroll_up_down);
      ApplyRowShift(trial.after, shift, fill_background);
      trial.shifts.push_back(shift);
      trial.total = trial.bytes.size() + repair(trial.after, true);
      if (trial.total < next.total) {
        next = std::move(trial);
        improved = true;
      }
    }
    if (!improved) break;
    plan = std::move(next);
  }
  return plan;
}

}  // namespace platform
