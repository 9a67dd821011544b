// Choosing the row shifts of a present: the search for candidates and the
// plan that weighs them by the bytes (see row_shift.h).
#include <algorithm>
#include <array>

#include "pc/attribute.h"
#include "pc/cp437.h"
#include "platform/terminal/row_shift.h"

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
// About what the margins add to a shift (DECLRMM set and reset, DECSLRM
// set and reset).
constexpr int kMarginBytes = 24;

using Keys = std::array<std::uint32_t, pc::kTextCells>;

// A row's looks hashed in pieces of a few columns, so that rows equal in
// part are found by comparing a few hundred numbers instead of 2,000
// cells; a row is equal whole where every piece is.
constexpr int kPieceColumns = 10;
constexpr int kPieces = kColumns / kPieceColumns;
using RowPieces = std::array<std::array<std::uint64_t, kPieces>, kRows>;

void HashPieces(const Keys& keys, RowPieces& pieces) {
  for (int r = 0; r < kRows; ++r) {
    for (int p = 0; p < kPieces; ++p) {
      std::uint64_t h = 1469598103934665603ull;
      for (int c = p * kPieceColumns; c < (p + 1) * kPieceColumns; ++c) {
        h = (h ^ keys[static_cast<std::size_t>(r * kColumns + c)]) * 1099511628211ull;
      }
      pieces[static_cast<std::size_t>(r)][static_cast<std::size_t>(p)] = h;
    }
  }
}

// The wanted screen as the search weighs it, worked out once per plan:
// each cell's look and its weight (the bytes of its glyph, one for a
// blank), and each row's hash and weight.
struct WantedLooks {
  Keys key{};
  std::array<int, pc::kTextCells> weight{};
  RowPieces piece{};
  std::array<std::array<int, kPieces>, kRows> piece_weight{};
  std::array<int, kRows> row_weight{};
};

// The weight of each code's cell: its glyph's UTF-8 bytes, one for a blank.
const std::array<std::uint8_t, 256>& CellWeights() {
  static const std::array<std::uint8_t, 256> weights = [] {
    std::array<std::uint8_t, 256> n{};
    for (int code = 0; code < 256; ++code) {
      const auto c = static_cast<std::uint8_t>(code);
      n[c] = static_cast<std::uint8_t>(pc::IsBlankGlyph(c) ? 1 : pc::Cp437ToUtf8(c).size());
    }
    return n;
  }();
  return weights;
}

WantedLooks LookAtWanted(pc::TextMemory wanted) {
  WantedLooks w;
  const std::array<std::uint8_t, 256>& weights = CellWeights();
  for (int i = 0; i < pc::kTextCells; ++i) {
    const auto at = static_cast<std::size_t>(2 * i);
    w.key[static_cast<std::size_t>(i)] = LookKey(wanted[at], wanted[at + 1]);
    const int weight = weights[wanted[at]];
    w.weight[static_cast<std::size_t>(i)] = weight;
    w.row_weight[static_cast<std::size_t>(i / kColumns)] += weight;
    w.piece_weight[static_cast<std::size_t>(i / kColumns)][static_cast<std::size_t>(i % kColumns / kPieceColumns)] +=
        weight;
  }
  HashPieces(w.key, w.piece);
  return w;
}

// The terminal's rows as the search compares them; an unknown cell
// matches nothing.
struct ShownLooks {
  Keys key{};
  RowPieces piece{};
};

ShownLooks LookAtShown(const TerminalCells& shown) {
  ShownLooks s;
  for (int i = 0; i < pc::kTextCells; ++i) {
    const auto at = static_cast<std::size_t>(2 * i);
    s.key[static_cast<std::size_t>(i)] =
        shown.unknown[static_cast<std::size_t>(i)] ? kNoMatch : LookKey(shown.cells[at], shown.cells[at + 1]);
  }
  HashPieces(s.key, s.piece);
  return s;
}

bool RowsEqual(const ShownLooks& s, int src, const WantedLooks& w, int j) {
  return s.piece[static_cast<std::size_t>(src)] == w.piece[static_cast<std::size_t>(j)] &&
         std::equal(s.key.begin() + src * kColumns, s.key.begin() + (src + 1) * kColumns, w.key.begin() + j * kColumns);
}

// The weight of wanted row j that terminal row src shows.
int RowGain(const ShownLooks& s, int src, const WantedLooks& w, int j) {
  if (RowsEqual(s, src, w, j)) return w.row_weight[static_cast<std::size_t>(j)];
  int total = 0;
  for (int c = 0; c < kColumns; ++c) {
    const auto i = static_cast<std::size_t>(j * kColumns + c);
    if (s.key[static_cast<std::size_t>(src * kColumns + c)] == w.key[i]) total += w.weight[i];
  }
  return total;
}

struct Candidate {
  RowShift shift;
  int saving;
  std::size_t way;
};

// The columns of a band worth moving: the block whose cells gain most by
// the shift, cut to columns that gain at both ends.
std::pair<int, int> ColumnsThatGain(const ShownLooks& s, const WantedLooks& w, const RowShift& shift,
                                    std::uint32_t blank, int* saving) {
  std::array<int, kColumns> gain{};
  for (int j = shift.top; j <= shift.bottom; ++j) {
    const int src = j + shift.amount;
    const bool moved = src >= shift.top && src <= shift.bottom;
    for (int c = 0; c < kColumns; ++c) {
      const auto i = static_cast<std::size_t>(j * kColumns + c);
      const int weight = w.weight[i];
      const bool now = s.key[i] == w.key[i];
      const bool then = moved ? s.key[static_cast<std::size_t>(src * kColumns + c)] == w.key[i] : w.key[i] == blank;
      gain[static_cast<std::size_t>(c)] += (then ? weight : 0) - (now ? weight : 0);
    }
  }
  int best = 0, best_left = 0, best_right = -1;
  int run = 0, run_left = 0;
  for (int c = 0; c < kColumns; ++c) {
    if (run <= 0) {
      run = 0;
      run_left = c;
    }
    run += gain[static_cast<std::size_t>(c)];
    if (run > best) {
      best = run;
      best_left = run_left;
      best_right = c;
    }
  }
  while (best_left < best_right && gain[static_cast<std::size_t>(best_left)] <= 0) ++best_left;
  *saving = best;
  return {best_left, best_right};
}

// Shifts worth trying, most promising first, at most limit of them, each
// for one of the ways (from first_way to last_way) the rows come in.
std::vector<Candidate> FindRowShifts(const TerminalCells& shown, const WantedLooks& w,
                                     const std::vector<ShiftWay>& ways, std::size_t first_way, std::size_t last_way,
                                     bool margins, std::size_t limit) {
  const ShownLooks s = LookAtShown(shown);
  std::array<int, kRows> keep{};
  int wrong = 0;  // the weight of what is not shown in place
  for (int j = 0; j < kRows; ++j) {
    keep[static_cast<std::size_t>(j)] = RowGain(s, j, w, j);
    wrong += w.row_weight[static_cast<std::size_t>(j)] - keep[static_cast<std::size_t>(j)];
  }
  // No shift saves more than that.
  if (wrong <= kShiftBytes) return {};
  // The distances rows moved by, each weighed by the pieces of rows found
  // that far away where they are not shown in place: the only distances a
  // shift is tried for.
  std::array<int, 2 * kRows> votes{};
  for (int j = 0; j < kRows; ++j) {
    if (keep[static_cast<std::size_t>(j)] == w.row_weight[static_cast<std::size_t>(j)]) continue;
    const auto& wanted = w.piece[static_cast<std::size_t>(j)];
    const auto& in_place = s.piece[static_cast<std::size_t>(j)];
    for (int p = 0; p < kPieces; ++p) {
      const auto k = static_cast<std::size_t>(p);
      if (in_place[k] == wanted[k]) continue;
      for (int src = 0; src < kRows; ++src) {
        if (src != j && s.piece[static_cast<std::size_t>(src)][k] == wanted[k]) {
          votes[static_cast<std::size_t>(src - j + kRows)] += w.piece_weight[static_cast<std::size_t>(j)][k];
        }
      }
    }
  }
  std::vector<int> distances;
  for (int k = 0; k < 2 * kRows; ++k) {
    if (votes[static_cast<std::size_t>(k)] > kShiftBytes) distances.push_back(k - kRows);
  }
  std::stable_sort(distances.begin(), distances.end(), [&votes](int a, int b) {
    return votes[static_cast<std::size_t>(a + kRows)] > votes[static_cast<std::size_t>(b + kRows)];
  });
  if (distances.size() > limit) distances.resize(limit);

  // moved[k][j]: what rows before j gain by taking the row distances[k]
  // away.
  std::vector<std::array<int, kRows + 1>> moved(distances.size());
  for (std::size_t k = 0; k < distances.size(); ++k) {
    for (int j = 0; j < kRows; ++j) {
      const int src = j + distances[k];
      const int move_gain =
          src >= 0 && src < kRows ? RowGain(s, src, w, j) - keep[static_cast<std::size_t>(j)] : -1000000;
      moved[k][static_cast<std::size_t>(j + 1)] = moved[k][static_cast<std::size_t>(j)] + move_gain;
    }
  }
  std::vector<Candidate> candidates;
  for (std::size_t way = first_way; way <= last_way; ++way) {
    const int fill_background = ways[way].fill_background;
    // What a row scrolled in would already show: blanks of the fill
    // colour; blanked[j], what rows before j gain by coming in blank.
    const std::uint32_t blank = fill_background >= 0 ? BlankKey(fill_background) : kNoMatch;
    std::array<int, kRows> fill{};
    for (int i = 0; i < pc::kTextCells && fill_background >= 0; ++i) {
      if (w.key[static_cast<std::size_t>(i)] == blank)
        fill[static_cast<std::size_t>(i / kColumns)] += w.weight[static_cast<std::size_t>(i)];
    }
    std::array<int, kRows + 1> blanked{};
    for (int j = 0; j < kRows; ++j) {
      blanked[static_cast<std::size_t>(j + 1)] =
          blanked[static_cast<std::size_t>(j)] + fill[static_cast<std::size_t>(j)] - keep[static_cast<std::size_t>(j)];
    }
    for (std::size_t k = 0; k < distances.size(); ++k) {
      const int delta = distances[k];
      const int d = delta > 0 ? delta : -delta;
      const int direction = delta > 0 ? 1 : -1;
      Candidate top{{0, 0, 0}, 0, way};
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
          const int saving = moved[k][static_cast<std::size_t>(moved_to + 1)] -
                             moved[k][static_cast<std::size_t>(moved_from)] +
                             blanked[static_cast<std::size_t>(blank_to + 1)] -
                             blanked[static_cast<std::size_t>(blank_from)] - kShiftBytes;
          if (saving > top.saving) top = {RowShift{t, b, delta}, saving, way};
        }
      }
      if (top.saving <= 0) continue;
      candidates.push_back(top);
      if (margins) {
        int saving = 0;
        const auto [left, right] = ColumnsThatGain(s, w, top.shift, blank, &saving);
        RowShift block = top.shift;
        block.left = left;
        block.right = right;
        if (block.HasMargins() && left < right) candidates.push_back({block, saving - kShiftBytes - kMarginBytes, way});
      }
    }
    // Rows may also be worth scrolling in blank whatever moves with them:
    // for rows x..y coming in blank, the band that moves least is one row
    // more, above them (up) or below them (down), that row's match not
    // counted.
    Candidate blanking{{0, 0, 0}, 0, way};
    for (int x = 0; x < kRows; ++x) {
      for (int y = x; y < kRows; ++y) {
        const int gain = blanked[static_cast<std::size_t>(y + 1)] - blanked[static_cast<std::size_t>(x)] - kShiftBytes;
        const int d = y - x + 1;
        if (x >= 2 && gain - keep[static_cast<std::size_t>(x - 1)] > blanking.saving) {
          blanking = {RowShift{x - 1, y, d}, gain - keep[static_cast<std::size_t>(x - 1)], way};
        }
        if (y + 1 < kRows && !(x == 0 && y + 1 == kRows - 1) &&
            gain - keep[static_cast<std::size_t>(y + 1)] > blanking.saving) {
          blanking = {RowShift{x, y + 1, -d}, gain - keep[static_cast<std::size_t>(y + 1)], way};
        }
      }
    }
    if (blanking.saving > 0) candidates.push_back(blanking);
  }
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const Candidate& a, const Candidate& b) { return a.saving > b.saving; });
  if (candidates.size() > limit) candidates.resize(limit);
  return candidates;
}

}  // namespace

ShiftPlan PlanRowShifts(const ShownCells& shown, pc::TextMemory wanted, const std::vector<ShiftWay>& ways,
                        const RepairCost& repair, ShiftAbilities abilities) {
  constexpr int kMostShifts = 3;
  constexpr std::size_t kTried = 2;
  const WantedLooks w = LookAtWanted(wanted);
  ShiftPlan plan;
  plan.after.cells = shown;
  std::size_t calls = 0;
  for (int round = 0; round < kMostShifts && !ways.empty(); ++round) {
    // The first shift picks the way; the later ones keep to it.
    const std::size_t first = plan.shifts.empty() ? 0 : plan.way;
    const std::size_t last = plan.shifts.empty() ? ways.size() - 1 : plan.way;
    const std::vector<Candidate> candidates =
        FindRowShifts(plan.after, w, ways, first, last, abilities.left_right_margins, kTried);
    if (candidates.empty()) break;
    if (!plan.repair_call) {
      plan.total = repair(plan.after, false, 0);
      plan.repair_call = calls++;
    }
    bool improved = false;
    ShiftPlan next = plan;
    for (const Candidate& candidate : candidates) {
      ShiftPlan trial = plan;
      if (trial.shifts.empty()) trial.bytes = ways[candidate.way].lead_in;
      trial.way = candidate.way;
      trial.bytes += RowShiftBytes(candidate.shift, abilities.scroll_up_down);
      ApplyRowShift(trial.after, candidate.shift, ways[candidate.way].fill_background);
      trial.shifts.push_back(candidate.shift);
      trial.total = trial.bytes.size() + repair(trial.after, true, candidate.way);
      trial.repair_call = calls++;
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
