#include "platform/terminal/row_shift.h"

#include <algorithm>
#include <string_view>

#include "pc/ansi_escape.h"

namespace platform {
namespace {

constexpr int kColumns = pc::kTextColumns;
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
  const int width = s.right - s.left + 1;
  auto copy_row = [&t, &s, width](int to, int from) {
    std::copy_n(t.cells.begin() + (from * kColumns + s.left) * 2, width * 2,
                t.cells.begin() + (to * kColumns + s.left) * 2);
    std::copy_n(t.unknown.begin() + from * kColumns + s.left, width, t.unknown.begin() + to * kColumns + s.left);
  };
  auto blank_row = [&t, &s, fill_background](int row) {
    for (int c = s.left; c <= s.right; ++c) {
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
  const std::string region =
      std::string(pc::kCsi) + std::to_string(s.top + 1) + ";" + std::to_string(s.bottom + 1) + "r";
  const std::string reset_region = std::string(pc::kCsi) + "r";
  if (s.HasMargins()) {
    // DECSLRM is CSI s only while DECLRMM is set (else it saves the
    // cursor); a line feed scrolls only with the cursor between the
    // margins, and DECSLRM homes it outside them: SU/SD.
    const std::string csi(pc::kCsi);
    return csi + "?69h" + csi + std::to_string(s.left + 1) + ";" + std::to_string(s.right + 1) + "s" + region +
           pc::CsiCount(n, s.amount > 0 ? 'S' : 'T') + csi + "s" + reset_region + csi + "?69l";
  }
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
  return region + move + reset_region;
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

}  // namespace platform
