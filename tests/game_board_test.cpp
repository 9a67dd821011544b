// The start-up board as the game relies on it. The art may be redrawn
// freely as long as these hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "game_fixture.h"
#include "reader/cannon.h"
#include "reader/demolition.h"
#include "reader/shot.h"
#include "reader/title_screen_image.h"

namespace reader {
namespace {

// Checks the start-up board against what the cannon game needs from it: where the colours lie, how
// coloured cells join into figures, and what a shot meets. Apart from the image length test, the
// tests build a GameFixture, which draws the board on a headless console, and read the screen by
// linear cell number or by one-based row and column. Groups floods out the connected figures,
// whose sizes are compared as sorted multisets. The demolition and shooting tests run the real
// game code and change the board, so an untouched board needs a new fixture.
constexpr std::uint8_t kDash = 0xC4;  // ─

// Shading is 01h or background 1 with whatever foreground. That takes in 18h and 1Ah, which the
// menu labels in row 21 also use, so a caller has to leave that row out.
bool IsShading(std::uint8_t attr) { return attr == 0x01 || (attr >> 4) == 0x1; }

// The groups of cells matching pred, connected through the four neighbours
// of the linear cell rule, within rows first..last.
std::vector<std::vector<int>> Groups(const TextScreen& screen, int first_row, int last_row, auto pred) {
  std::vector<std::vector<int>> groups;
  std::vector<bool> seen(kScreenCells, false);
  // The rows limit only where a group may start: 10 and 14 give cells 720 to 1119. Once begun, a
  // group is followed wherever pred holds, over the whole screen.
  for (int start = (first_row - 1) * 80; start < last_row * 80; ++start) {
    if (seen[start] || !pred(screen[start].Attr)) continue;
    std::vector<int> group, todo = {start};
    // A cell is marked when it is queued, not when it is taken out, so two neighbours cannot queue
    // it twice and the size of a group is its true number of cells.
    seen[start] = true;
    while (!todo.empty()) {
      const int cell = todo.back();
      todo.pop_back();
      group.push_back(cell);
      // Plain linear steps: from cell 79 (row 1, column 80) a step of 1 reaches cell 80 (row 2,
      // column 1), so a group can join round the side edges. Only the top and bottom ends need a
      // bounds check.
      for (int step : {1, -1, 80, -80}) {
        const int next = cell + step;
        if (next < 0 || next >= kScreenCells || seen[next] || !pred(screen[next].Attr)) continue;
        seen[next] = true;
        todo.push_back(next);
      }
    }
    groups.push_back(group);
  }
  return groups;
}

// The multiset drops the order in which the groups were found but keeps equal sizes, so eight
// single-cell figures still count as eight.
std::multiset<int> Sizes(const std::vector<std::vector<int>>& groups) {
  std::multiset<int> sizes;
  for (const auto& g : groups) sizes.insert(static_cast<int>(g.size()));
  return sizes;
}

std::string Describe(const std::multiset<int>& sizes) {
  std::string text;
  for (int s : sizes) text += std::to_string(s) + " ";
  return text;
}

TEST(TitleBoard, ImageIsPaddedToItsFixedLength) {
  ASSERT_EQ(TitleScreenImage.size(), reader::kTitleScreenImageBytes);
  EXPECT_EQ(TitleScreenImage.back(), 24) << "the image ends in next-row codes";
}

// An empty groups list means the sizes are not compared for this colour, not that no group is
// expected. Light magenta and light cyan get a range check instead, and light blue is measured
// together with its shading in the next test.
struct BandCase {
  const char* name;
  std::uint8_t attr;
  int first_row, last_row;
  int cells;
  int first_col, last_col;
  std::multiset<int> groups;
};

TEST(TitleBoard, TargetBandsHaveTheirCellsAndGroups) {
  GameFixture f;
  // Sizes listed here have to add up to the cell count: for light red, 8 x 1 + 2 x 11 + 3 x 13 + 2
  // x 15 = 99 cells in 15 groups.
  const std::vector<BandCase> cases = {
      {"yellow", 0x0E, 1, 3, 15, 18, 24, {15}},
      {"light red", 0x0C, 4, 6, 99, 7, 67, {1, 1, 1, 1, 1, 1, 1, 1, 11, 11, 13, 13, 13, 15, 15}},
      {"light magenta", 0x0D, 7, 9, 127, 6, 67, {}},
      {"light blue", 0x09, 10, 14, 116, 7, 67, {}},
      {"light cyan", 0x0B, 15, 17, 106, 7, 67, {}},
  };
  for (const auto& c : cases) {
    // Both start outside columns 1 to 80, so the first matching cell replaces them; a colour
    // missing from the board leaves 99 and 0 and fails the column checks.
    int cells = 0, first_col = 99, last_col = 0;
    for (int n = 0; n < kScreenCells; ++n) {
      if (f.kit.Screen[n].Attr != c.attr) continue;
      // Cell 257, for example, is row 257 / 80 + 1 = 4 and column 257 % 80 + 1 = 18.
      const int row = n / 80 + 1, col = n % 80 + 1;
      EXPECT_TRUE(row >= c.first_row && row <= c.last_row) << c.name << " at row " << row;
      EXPECT_NE(f.kit.Screen[n].Char, 32) << c.name << ": a target colour only where something is drawn";
      ++cells;
      first_col = std::min(first_col, col);
      last_col = std::max(last_col, col);
    }
    EXPECT_EQ(cells, c.cells) << c.name;
    EXPECT_EQ(first_col, c.first_col) << c.name;
    EXPECT_EQ(last_col, c.last_col) << c.name;
    if (!c.groups.empty()) {
      const auto sizes = Sizes(Groups(f.kit.Screen, 1, 25, [&](std::uint8_t a) { return a == c.attr; }));
      EXPECT_EQ(sizes, c.groups) << c.name << ": " << Describe(sizes);
    }
  }
  // Bands whose group sizes lie in a range.
  struct RangeCase {
    const char* name;
    std::uint8_t attr;
    int cells, groups, smallest, largest;
  };
  // The averages sit inside the ranges: 127 cells in 7 groups is about 18 each, 106 in 7 about 15.
  for (const RangeCase& c :
       {RangeCase{"light magenta", 0x0D, 127, 7, 17, 19}, RangeCase{"light cyan", 0x0B, 106, 7, 14, 16}}) {
    const auto sizes = Sizes(Groups(f.kit.Screen, 1, 25, [&](std::uint8_t a) { return a == c.attr; }));
    int cells = 0;
    for (int s : sizes) cells += s;
    EXPECT_EQ(cells, c.cells) << c.name;
    EXPECT_EQ(static_cast<int>(sizes.size()), c.groups) << c.name << ": " << Describe(sizes);
    EXPECT_GE(*sizes.begin(), c.smallest) << c.name << ": " << Describe(sizes);
    EXPECT_LE(*sizes.rbegin(), c.largest) << c.name << ": " << Describe(sizes);
  }
}

TEST(TitleBoard, LightBlueTakesItsShadingInThreeGroups) {
  GameFixture f;
  int shading = 0;
  for (int n = 0; n < kScreenCells; ++n) {
    const int row = n / 80 + 1;
    // Rows from 21 down are left out because the label colours there would count as shading.
    if (!IsShading(f.kit.Screen[n].Attr) || row >= 21) continue;
    EXPECT_TRUE(row >= 10 && row <= 14) << "shading at row " << row;
    ++shading;
  }
  EXPECT_EQ(shading, 113);
  // What a light blue walk takes: the light blue cells and all shading
  // connected to them.
  auto groups = Groups(f.kit.Screen, 10, 14, [](std::uint8_t a) { return a == 0x09 || IsShading(a); });
  std::multiset<int> with_light_blue;
  for (const auto& g : groups) {
    // Shading that touches no light blue is dropped here. The 116 light blue and 113 shading cells
    // make 229, while the groups expected below hold 25 + 25 + 178 = 228, so one shading cell
    // stands apart.
    if (std::any_of(g.begin(), g.end(), [&](int n) { return f.kit.Screen[n].Attr == 0x09; })) {
      with_light_blue.insert(static_cast<int>(g.size()));
    }
  }
  EXPECT_EQ(with_light_blue, (std::multiset<int>{25, 25, 178})) << Describe(with_light_blue);
}

TEST(TitleBoard, DemolishingEachLightBlueGroupClearsItWhole) {
  // The real walk, absorption included, on a fresh board for each figure.
  struct Case {
    int row, col;  // a light blue cell of the group
    int cells;
  };
  GameFixture probe;
  std::vector<std::vector<int>> light_blue =
      Groups(probe.kit.Screen, 10, 14, [](std::uint8_t a) { return a == 0x09 || IsShading(a); });
  std::vector<Case> cases;
  for (const auto& g : light_blue) {
    for (int n : g) {
      // One light blue cell stands for its group, since the walk has to start on the target colour
      // and not on shading.
      if (probe.kit.Screen[n].Attr == 0x09) {
        cases.push_back({n / 80 + 1, n % 80 + 1, static_cast<int>(g.size())});
        break;
      }
    }
  }
  ASSERT_EQ(cases.size(), 3u);
  for (const Case& c : cases) {
    GameFixture f;
    // A copy, because the demolition changes the fixture's screen in place.
    const TextScreen before = f.kit.Screen;
    DemolishTarget(f.magazine, static_cast<std::uint8_t>(c.row), static_cast<std::uint8_t>(c.col), 0x09);
    int cleared = 0, other = 0;
    for (int n = 0; n < kScreenCells; ++n) {
      // Only changed cells are counted: cleared ones became a full block in 00h, and a change to
      // something else means the walk left its group or drew wrongly.
      if (before[n].Char == f.kit.Screen[n].Char && before[n].Attr == f.kit.Screen[n].Attr) continue;
      (f.kit.Screen[n].Char == 0xDB && f.kit.Screen[n].Attr == 0x00 ? cleared : other)++;
    }
    EXPECT_EQ(cleared, c.cells) << "group at row " << c.row << " col " << c.col;
    EXPECT_EQ(other, 0) << "group at row " << c.row << " col " << c.col;
    // For 25 cells this is 2 x (2 x 25 - 1) = 98 waits of 3 ms, for 178 cells 710. The console
    // records from its creation, so drawing the board must not wait either.
    EXPECT_EQ(f.pc.waits(), WaitsMs(2 * (2 * c.cells - 1), 3)) << "group at row " << c.row << " col " << c.col;
  }
}

TEST(TitleBoard, DashesWallsAndOnlyTheKnownColours) {
  GameFixture f;
  struct DashCase {
    const char* name;
    std::uint8_t attr;
    int first_row, last_row;
  };
  for (const DashCase& c :
       {DashCase{"red", 0x04, 4, 6}, DashCase{"magenta", 0x05, 7, 9}, DashCase{"cyan", 0x03, 15, 17}}) {
    int dashes = 0;
    for (int n = 0; n < kScreenCells; ++n) {
      if (f.kit.Screen[n].Attr != c.attr) continue;
      const int row = n / 80 + 1;
      EXPECT_TRUE(row >= c.first_row && row <= c.last_row) << c.name << " at row " << row;
      EXPECT_EQ(f.kit.Screen[n].Char, kDash) << c.name << " at row " << row << " col " << n % 80 + 1;
      ++dashes;
    }
    // Without this, a colour that had vanished from the board would pass the loop unchecked.
    EXPECT_GT(dashes, 0) << c.name;
  }
  // Brown also colours the bunkers in rows 21 and 22, so its dashes are looked for in rows 1 to 3
  // instead of over the whole screen.
  int brown_dashes = 0;
  for (int row = 1; row <= 3; ++row) {
    for (int col = 1; col <= 80; ++col) {
      const Cell& cell = f.At(row, col);
      if (cell.Attr != 0x06) continue;
      EXPECT_EQ(cell.Char, kDash) << "row " << row << " col " << col;
      EXPECT_TRUE(col >= 10 && col <= 18) << "row " << row << " col " << col;
      ++brown_dashes;
    }
  }
  EXPECT_EQ(brown_dashes, 15);
  const std::set<std::uint8_t> known = {0x00, 0x01, 0x03, 0x04, 0x05, 0x06, 0x08, 0x09,
                                        0x0B, 0x0C, 0x0D, 0x0E, 0x18, 0x19, 0x1A, 0x66};
  for (int n = 0; n < kScreenCells; ++n) {
    EXPECT_TRUE(known.count(f.kit.Screen[n].Attr))
        << "attribute " << int{f.kit.Screen[n].Attr} << " at row " << n / 80 + 1 << " col " << n % 80 + 1;
  }
  // Rows 21 and 22 are missing here because the next test compares them cell by cell.
  for (int row : {18, 19, 20, 23, 24, 25}) {
    for (int col = 1; col <= 80; ++col) {
      EXPECT_EQ(f.At(row, col).Char, 32) << "row " << row << " col " << col;
      EXPECT_EQ(f.At(row, col).Attr, 0x00) << "row " << row << " col " << col;
    }
  }
}

TEST(TitleBoard, LabelsAndBunkersStandWhereListed) {
  GameFixture f;
  // Rows 21 and 22, column by column: character and attribute; every
  // column not listed is a blank in 00h.
  struct Run {
    int row, first_col;
    std::string chars;                // code page 437
    std::vector<std::uint8_t> attrs;  // one per character, or one for all
  };
  const std::vector<Run> runs = {
      {21, 7, "\xDC MAIN ", {0x08, 0x18, 0x1A}},
      {21, 24, "\xDC COLUMNS ", {0x08, 0x18, 0x1A}},
      {21, 44, "\xDC ARTICLES ", {0x08, 0x18, 0x1A}},
      {21, 65, "\xDC QUIT ", {0x08, 0x18, 0x1A}},
      {21, 16, "\xDC    \xDC", {0x06, 0x66, 0x66, 0x66, 0x66, 0x06}},
      {21, 36, "\xDC    \xDC", {0x06, 0x66, 0x66, 0x66, 0x66, 0x06}},
      {21, 57, "\xDC    \xDC", {0x06, 0x66, 0x66, 0x66, 0x66, 0x06}},
      {22, 7, "\xDF\xDF\xDF\xDF\xDF\xDF", {0x08}},
      {22, 24, std::string(9, '\xDF'), {0x08}},
      {22, 44, std::string(10, '\xDF'), {0x08}},
      {22, 65, std::string(6, '\xDF'), {0x08}},
      {22, 15, "\xDB\xDB\xDF\xDF\xDF\xDF\xDB\xDB", {0x06}},
      {22, 35, "\xDB\xDB\xDF\xDF\xDF\xDF\xDB\xDB", {0x06}},
      {22, 56, "\xDB\xDB\xDF\xDF\xDF\xDF\xDB\xDB", {0x06}},
  };
  // A whole screen is made so that CellAt can address it, though only rows 21 and 22 are filled.
  // They are blanked first, as a zeroed cell holds character 0 and not the expected 32.
  TextScreen expected_rows{};
  for (int col = 1; col <= 80; ++col) {
    *CellAt(expected_rows, 21, col) = {32, 0x00};
    *CellAt(expected_rows, 22, col) = {32, 0x00};
  }
  for (const Run& run : runs) {
    for (std::size_t i = 0; i < run.chars.size(); ++i) {
      // A run gives one attribute for all characters, one for each, or three: first character,
      // second, and all the rest. The MAIN label thus has 08h in column 7, 18h in column 8 and 1Ah
      // in columns 9 to 13.
      std::uint8_t attr = run.attrs.size() == 1 ? run.attrs[0] : 0;
      if (run.attrs.size() == 3) attr = i == 0 ? run.attrs[0] : i == 1 ? run.attrs[1] : run.attrs[2];
      if (run.attrs.size() == run.chars.size()) attr = run.attrs[i];
      *CellAt(expected_rows, run.row, run.first_col + static_cast<int>(i)) = {static_cast<std::uint8_t>(run.chars[i]),
                                                                              attr};
    }
  }
  for (int row : {21, 22}) {
    for (int col = 1; col <= 80; ++col) {
      const Cell& want = *CellAt(expected_rows, row, col);
      EXPECT_EQ(f.At(row, col).Char, want.Char) << "row " << row << " col " << col;
      EXPECT_EQ(f.At(row, col).Attr, want.Attr) << "row " << row << " col " << col;
    }
  }
}

// What the first shot from x meets on the board, read as the shot reads it.
std::string FirstShotMeets(GameFixture& f, int x) {
  // Goes up the screen from the first shot row, so the lowest target or wall in the column decides
  // the answer.
  for (int row = kShotFirstRow; row >= kShotLastRow; --row) {
    switch (ClassifyCell(f.At(row, x + 4).Attr)) {
      case CellClass::kTarget:
        return "target";
      case CellClass::kWall:
        return row == 22 ? "bunker" : "wall at row " + std::to_string(row);
      case CellClass::kPassThrough:
        break;
    }
  }
  return "nothing";
}

TEST(TitleBoard, FirstShotFromEachPositionMeetsWhatTheGameExpects) {
  GameFixture f;
  // A bunker covers columns 15 to 22 in row 22, which is x 11 to 18 with the barrel four columns
  // on; without the unreachable 11, 14 and 17 that leaves 12, 13, 15, 16 and 18.
  const std::set<int> bunker = {12, 13, 15, 16, 18, 31, 33, 34, 36, 37, 52, 54, 55, 57, 58};
  const std::set<int> nothing = {1, 64, 66, 67, 69, 70, 72};
  for (int x = 1; x <= 72; ++x) {
    if (x % 3 == 2) continue;  // never reached in steps of three from 37
    // A colour wall is not among the expected answers, so meeting one before a target fails and
    // the message names its row.
    const std::string want = bunker.count(x) ? "bunker" : nothing.count(x) ? "nothing" : "target";
    EXPECT_EQ(FirstShotMeets(f, x), want) << "CannonX " << x;
  }
}

// Every position Left and Right can give the cannon, found by the real
// moves from the start position.
std::set<int> CannonPositions(GameFixture& f) {
  std::set<int> seen = {kCannonStart};
  std::vector<int> todo = {kCannonStart};
  while (!todo.empty()) {
    const int x = todo.back();
    todo.pop_back();
    for (auto move : {&MoveLeft, &MoveRight}) {
      // Set again before each move, since the previous move has changed CannonX. It is left at the
      // last result, so a caller must set its own position afterwards.
      f.magazine.game.CannonX = static_cast<std::int16_t>(x);
      move(f.magazine);
      if (seen.insert(f.magazine.game.CannonX).second) todo.push_back(f.magazine.game.CannonX);
    }
  }
  return seen;
}

bool ColumnHoldsTargetOrWall(GameFixture& f, int col) {
  for (int row = kShotFirstRow; row >= kShotLastRow; --row) {
    if (ClassifyCell(f.At(row, col).Attr) != CellClass::kPassThrough) return true;
  }
  return false;
}

TEST(TitleBoard, EveryFigureCanBeShotDownForTheFullScore) {
  // The 33 figures are worth 500 + 15 x 400 + 7 x 300 + 3 x 200 + 7 x 100.
  constexpr int kFullScore = 9900;
  GameFixture f(std::vector<std::uint8_t>(4000, 27));  // Esc closes each menu a shot opens
  const std::set<int> positions = CannonPositions(f);
  for (int x = 1; x <= 72; ++x) {
    EXPECT_EQ(positions.count(x), x % 3 == 2 ? 0u : 1u) << "CannonX " << x;
  }
  // Fire from every position until nothing is left in its column; a shot
  // always takes something away, so this ends.
  bool quit = false;
  // The set is sorted, so the columns are cleared from left to right on one board, and figures
  // taken down earlier stay down.
  for (int x : positions) {
    f.magazine.game.CannonX = static_cast<std::int16_t>(x);
    // The limit of 30 ends the loop even if a shot takes nothing away; the check after it then
    // reports the column.
    for (int shots = 0; ColumnHoldsTargetOrWall(f, x + kCannonBarrelOffset) && shots < 30; ++shots) {
      FireShot(f.magazine, quit);
    }
    EXPECT_FALSE(ColumnHoldsTargetOrWall(f, x + kCannonBarrelOffset)) << "CannonX " << x;
  }
  // The exact sum, 500 + 6000 + 2100 + 600 + 700, shows both a figure that was missed and one that
  // scored twice.
  EXPECT_EQ(f.magazine.game.Score, kFullScore);
  // The loop above looks only at columns the barrel can reach; this one finds targets left in the
  // others.
  for (int n = 0; n < kScreenCells; ++n) {
    EXPECT_EQ(TargetPoints(f.kit.Screen[n].Attr), 0)
        << "a target no shot can reach at row " << n / 80 + 1 << " col " << n % 80 + 1;
  }
}

}  // namespace
}  // namespace reader
