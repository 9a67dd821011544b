// The cannon, the shot, the demolition walk and the score on a headless PC
// with its recorded clock.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game_fixture.h"
#include "reader/cannon.h"
#include "reader/demolition.h"
#include "reader/score.h"
#include "reader/shot.h"

namespace reader {
namespace {

// Calls the cannon, shot, demolition and score routines directly and checks the cells they leave
// on the text screen. The recorded waits serve as a step counter: a shot waits 15 ms in each row
// it enters, and a demolition walk waits 3 ms per step. FireShot ties the parts together, since a
// hit demolishes a group, adds points, redraws the score and then opens the menu under the cannon,
// if there is one. Such a menu reads keys, so a test that fires from under a label has to supply
// an Esc.
constexpr std::uint8_t kEsc = 27;

// ---- cannon

TEST(Cannon, DrawsItsTwelveCells) {
  struct Expect {
    int row, dx;
    std::uint8_t ch, attr;
  };
  // Offsets run from CannonX, the cannon's left column. Nine cells are spelled out; the three
  // between +2 and +6 on row 25 are covered only by the count of twelve below.
  const std::vector<Expect> cells = {
      {25, 0, 0xDC, 0x08}, {25, 1, 0xDF, 0x78}, {25, 2, 32, 0x78}, {25, 6, 32, 0x78},   {25, 7, 0xDF, 0x7F},
      {25, 8, 0xDC, 0x0F}, {24, 3, 0xDE, 0x08}, {24, 4, 32, 0x78}, {24, 5, 0xDD, 0x0F},
  };
  // 37 is the starting place, and 1 and 72 are the ends of the range. At 72 the ninth column is 72
  // + 8 = 80, the last of the screen.
  for (std::int16_t x : {std::int16_t{37}, std::int16_t{1}, std::int16_t{72}}) {
    GameFixture f({}, false);
    DrawCannon(f.magazine.kit, x);
    for (const Expect& e : cells) {
      EXPECT_EQ(f.At(e.row, x + e.dx).Char, e.ch) << "x " << x << " row " << e.row << " +" << e.dx;
      EXPECT_EQ(f.At(e.row, x + e.dx).Attr, e.attr) << "x " << x << " row " << e.row << " +" << e.dx;
    }
    int written = 0;
    // The fixture's empty screen is all (0, 00h), so a cell with either byte set must have been
    // written by DrawCannon.
    for (const Cell& cell : f.kit.Screen) written += cell.Char != 0 || cell.Attr != 0;
    EXPECT_EQ(written, 12) << "x " << x;
    EXPECT_EQ(f.kit.CurrentAttr, 0x0F) << "x " << x;
  }
}

TEST(Cannon, MovesInStepsOfThreeAndWraps) {
  struct Case {
    std::int16_t from;
    std::string moves;  // L or R
    std::int16_t to;
  };
  // A step that would leave 1-72 goes to the other end instead of stopping: from 3 a Left would
  // give 0 and lands on 72, from 70 a Right would give 73 and lands on 1. Twelve Lefts from 37
  // reach exactly 1, and the thirteenth wraps.
  const std::vector<Case> cases = {
      {1, "L", 72},
      {3, "L", 72},
      {70, "R", 1},
      {72, "R", 1},
      {37, "LLLLLL", 19},
      {37, "LLLLLLLLLLLL", 1},
      {37, "LLLLLLLLLLLLL", 72},
      {37, "R", 40},
      {72, "L", 69},
  };
  for (const Case& c : cases) {
    GameFixture f({}, false);
    f.magazine.game.CannonX = c.from;
    DrawCannon(f.magazine.kit, c.from);
    for (char m : c.moves) m == 'L' ? MoveLeft(f.magazine) : MoveRight(f.magazine);
    EXPECT_EQ(f.magazine.game.CannonX, c.to) << c.from << " " << c.moves;
    // Only the cannon at its new place is left; the old one is blanks on black.
    GameFixture drawn({}, false);
    DrawCannon(drawn.magazine.kit, c.to);
    for (int n = 0; n < kScreenCells; ++n) {
      const Cell& got = f.kit.Screen[n];
      const Cell& want = drawn.kit.Screen[n];
      if (want.Char != 0 || want.Attr != 0) {
        EXPECT_TRUE(got.Char == want.Char && got.Attr == want.Attr) << c.from << " " << c.moves << " cell " << n;
      } else {
        // Character 0 is a cell never touched, 32 an erased one. The mask 70h tests just the
        // background bits, because the foreground of an erased cell depends on what was current.
        EXPECT_TRUE((got.Char == 0 || got.Char == 32) && (got.Attr & 0x70) == 0)
            << c.from << " " << c.moves << " cell " << n;
      }
    }
  }
}

TEST(Cannon, EraseKeepsTheForegroundThatWasCurrent) {
  GameFixture f({}, false);
  DrawCannon(f.magazine.kit, 10);
  f.kit.CurrentAttr = 0x8F;  // as the score leaves it
  EraseCannon(f.magazine.kit, 10);
  // The background bits of 8Fh are already zero, so the attribute is used unchanged, blink bit
  // included.
  for (int col = 10; col <= 18; ++col) EXPECT_EQ(f.At(25, col).Attr, 0x8F) << col;
  for (int col = 13; col <= 15; ++col) EXPECT_EQ(f.At(24, col).Attr, 0x8F) << col;
  f.kit.CurrentAttr = 0x3F;
  EraseCannon(f.magazine.kit, 10);
  // 3Fh with bits 4 to 6 cleared is 0Fh.
  EXPECT_EQ(f.At(25, 10).Attr, 0x0F) << "the background is made black";
}

// ---- shot

TEST(Shot, ClassifiesCellsByTheWholeAttribute) {
  struct Case {
    std::uint8_t attr;
    CellClass want;
    std::int16_t points;
  };
  // A target needs an exact match, so 0Bh scores while 1Bh and 8Bh do not. A wall is 06h or a cell
  // with background 6 and no blink: 66h stops the shot, E6h lets it through.
  const std::vector<Case> cases = {
      {0x0B, CellClass::kTarget, 100},    {0x09, CellClass::kTarget, 200},    {0x0D, CellClass::kTarget, 300},
      {0x0C, CellClass::kTarget, 400},    {0x0E, CellClass::kTarget, 500},    {0x06, CellClass::kWall, 0},
      {0x60, CellClass::kWall, 0},        {0x66, CellClass::kWall, 0},        {0x6F, CellClass::kWall, 0},
      {0x1B, CellClass::kPassThrough, 0}, {0x8B, CellClass::kPassThrough, 0}, {0xE6, CellClass::kPassThrough, 0},
      {0x86, CellClass::kPassThrough, 0}, {0x04, CellClass::kPassThrough, 0}, {0x00, CellClass::kPassThrough, 0},
      {0x1A, CellClass::kPassThrough, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ClassifyCell(c.attr), c.want) << std::hex << int{c.attr};
    EXPECT_EQ(TargetPoints(c.attr), c.points) << std::hex << int{c.attr};
  }
}

TEST(Shot, MissClimbsTwentyOneRowsAndLeavesTheBoardAsItWas) {
  GameFixture f;  // from CannonX 1 nothing stands in column 5, and no menu opens
  f.magazine.game.CannonX = 1;
  const TextScreen before = f.kit.Screen;
  bool quit = false;
  FireShot(f.magazine, quit);
  // The shot leaves from column 1 + 4 = 5 and visits rows 22 up to 2, which makes 21 waits.
  EXPECT_EQ(f.pc.waits(), WaitsMs(21, 15));
  // Each cell the block passes has to get back both its character and its attribute.
  EXPECT_TRUE(SameScreen(before, f.kit.Screen)) << FirstDifference(before, f.kit.Screen);
  EXPECT_EQ(f.magazine.game.Score, 0);
  EXPECT_FALSE(quit);
}

TEST(Shot, TheBlockIsShownInEachCellOnItsWayUp) {
  GameFixture f;
  f.magazine.game.CannonX = 1;
  // Recording is off by default and must be switched on before the shot for screens_at_waits to
  // fill.
  f.pc.record_waits = true;
  bool quit = false;
  FireShot(f.magazine, quit);
  ASSERT_EQ(f.pc.screens_at_waits.size(), 21u);
  for (int step = 0; step < 21; ++step) {
    // Step 0 is row 22 and step 20 is row 2.
    const int row = 22 - step;
    const Cell cell = *CellAt(f.pc.screens_at_waits[step], row, 5);
    EXPECT_EQ(cell.Char, 0xDB) << "row " << row;
    EXPECT_EQ(cell.Attr, 0x0E) << "row " << row;
  }
}

TEST(Shot, WallLosesOneCellPerShot) {
  // From 12 (column 16, under the hidden spot) the bunker body, then its top,
  // then the shot flies on. Every shot opens the hidden menu: Esc closes it.
  GameFixture f({kEsc, kEsc, kEsc});
  f.magazine.game.CannonX = 12;
  bool quit = false;
  FireShot(f.magazine, quit);
  // The wall cell is on row 22, the first the shot enters, so there is a single wait.
  EXPECT_EQ(f.pc.waits(), WaitsMs(1, 15));
  EXPECT_EQ(f.At(22, 16).Char, 32);
  // The blank left behind is 0Fh, neither target nor wall, so the next shot goes through it and
  // reaches row 21 on its second step.
  EXPECT_EQ(f.At(22, 16).Attr, 0x0F);
  // Without this the next count would include the earlier shot's waits.
  f.pc.inner().ClearWaits();
  FireShot(f.magazine, quit);
  EXPECT_EQ(f.pc.waits(), WaitsMs(2, 15));
  EXPECT_EQ(f.At(21, 16).Char, 32);
  EXPECT_EQ(f.At(21, 16).Attr, 0x0F);
  f.pc.inner().ClearWaits();
  FireShot(f.magazine, quit);
  EXPECT_GT(f.pc.waits().size(), 2u) << "the third shot passes both blanks";
  EXPECT_EQ(f.At(22, 16).Attr, 0x0F);
  EXPECT_EQ(f.At(21, 16).Attr, 0x0F);
}

TEST(Shot, HitScoresDemolishesTheGroupAndRedrawsTheScore) {
  // From 3 (column 7) the shot meets the light cyan cell at row 17 after six
  // steps; its group has 16 cells. Then the MAIN menu opens.
  GameFixture f({kEsc});
  f.magazine.game.CannonX = 3;
  const TextScreen before = f.kit.Screen;
  bool quit = false;
  FireShot(f.magazine, quit);
  // Rows 22 to 17 are six shot steps. The walk enters 16 cells and steps back 15 times, 31 steps
  // in a pass, and it makes two passes. Comparing the whole list also proves that the walk starts
  // after the climb has ended.
  std::vector<std::uint32_t> want = WaitsMs(6, 15);
  const auto walk = WaitsMs(2 * 31, 3);
  want.insert(want.end(), walk.begin(), walk.end());
  EXPECT_EQ(f.pc.waits(), want);
  EXPECT_EQ(f.magazine.game.Score, 100);
  int cleared = 0;
  for (int n = 0; n < kScreenCells; ++n) {
    const int row = n / 80 + 1;
    if (row <= 3) continue;  // the score
    if (before[n].Char != f.kit.Screen[n].Char || before[n].Attr != f.kit.Screen[n].Attr) {
      // Every changed cell below the score must have been light cyan, so neither the shot's path
      // nor the menu may leave a trace.
      EXPECT_EQ(before[n].Attr, 0x0B) << "row " << row << " col " << n % 80 + 1;
      EXPECT_EQ(f.kit.Screen[n].Char, 0xDB);
      EXPECT_EQ(f.kit.Screen[n].Attr, 0x00);
      ++cleared;
    }
  }
  EXPECT_EQ(cleared, 16);
  // A three-digit score starts in column 65, and the top row of the digit 1 is a blank followed by
  // a half block.
  EXPECT_EQ(f.At(1, 65).Char, 0x20) << "the score now reads 100";
  EXPECT_EQ(f.At(1, 66).Char, 0xDC);
  EXPECT_EQ(f.At(1, 65).Attr, 0x8F);
  // The menu saw the demolished board and the new score.
  ASSERT_EQ(f.pc.screens_at_reads.size(), 1u);
  EXPECT_EQ(CellAt(f.pc.screens_at_reads[0], 17, 7)->Attr, 0x00);
}

TEST(Shot, ScoreIsLeftAloneWhenNothingIsHit) {
  for (std::int16_t x : {std::int16_t{1}, std::int16_t{37}}) {  // a miss, and a bunker with no menu
    GameFixture f;
    f.magazine.game.CannonX = x;
    // SetWritePos takes the column first and the row second, the reverse of At. The text lies
    // where the digits go, so a needless redraw of the score would damage it.
    SetWritePos(f.kit, 60, 2);
    f.kit.CurrentAttr = 0x07;
    PutText(f.kit, "scribble");
    const TextScreen before = f.kit.Screen;
    bool quit = false;
    FireShot(f.magazine, quit);
    // A five-digit score would begin in column 55, so this area covers the widest positive score.
    for (int col = 55; col <= 80; ++col) {
      for (int row = 1; row <= 3; ++row) {
        EXPECT_EQ(f.At(row, col).Char, CellAt(before, row, col)->Char) << "x " << x << " row " << row << " col " << col;
        EXPECT_EQ(f.At(row, col).Attr, CellAt(before, row, col)->Attr) << "x " << x << " row " << row << " col " << col;
      }
    }
  }
}

TEST(Shot, AHitWithNoMenuLeavesTheScoreAttributeForTheNextErase) {
  // 19 hits a target and stands under no label. The score leaves 8Fh
  // current, and the next move erases the cannon in it.
  GameFixture f;
  f.magazine.game.CannonX = 19;
  DrawCannon(f.magazine.kit, 19);
  bool quit = false;
  FireShot(f.magazine, quit);
  EXPECT_GT(f.magazine.game.Score, 0);
  EXPECT_EQ(f.kit.CurrentAttr, 0x8F);
  MoveLeft(f.magazine);
  for (int col = 19; col <= 27; ++col) {
    // The old cannon covered 19-27 and the new one covers 16-24, which leaves columns 25-27 to
    // show the erase alone.
    if (col >= 16 && col <= 24) continue;  // the cannon's new cells at 16
    EXPECT_EQ(f.At(25, col).Char, 32) << col;
    EXPECT_EQ(f.At(25, col).Attr, 0x8F) << col;
  }
}

TEST(Shot, NeverScoresOnRowOneAndPassesBlueBackgrounds) {
  GameFixture f({}, false);  // an empty board of our own
  f.magazine.game.CannonX = 1;
  // The highest row a shot enters is 2, so this yellow cell must survive.
  f.At(1, 5) = {0xDB, 0x0E};   // out of reach
  f.At(10, 5) = {0xDB, 0x1B};  // light cyan on blue: passed
  f.At(11, 5) = {0xDB, 0x8B};  // blinking light cyan: passed
  bool quit = false;
  FireShot(f.magazine, quit);
  // The full 21 waits show that neither coloured cell stopped the shot.
  EXPECT_EQ(f.pc.waits(), WaitsMs(21, 15));
  EXPECT_EQ(f.magazine.game.Score, 0);
  EXPECT_EQ(f.At(1, 5).Attr, 0x0E);
}

TEST(Shot, ScoreAddsInSixteenBits) {
  GameFixture f({}, false);
  f.magazine.game.CannonX = 1;
  f.magazine.game.Score = 32700;
  f.At(10, 5) = {0xDB, 0x0B};
  bool quit = false;
  FireShot(f.magazine, quit);
  // 32700 + 100 = 32800, which does not fit a signed 16-bit value and wraps to 32800 - 65536 =
  // -32736.
  EXPECT_EQ(f.magazine.game.Score, -32736);
}

// ---- demolition

// Builds a small board: each string is a row from row `top`, column 1; a
// character names the attribute of a block cell ('.' leaves 00h blank).
void Draw(GameFixture& f, int top, const std::vector<std::string>& rows) {
  for (std::size_t r = 0; r < rows.size(); ++r) {
    for (std::size_t c = 0; c < rows[r].size(); ++c) {
      const char k = rows[r][c];
      if (k == '.') continue;
      // A character not listed, '#' among them, gets 07h. The walk test draws its expected board
      // with this too and then overwrites each '#' cell itself.
      const std::uint8_t attr = k == 'C'   ? 0x0B
                                : k == 'R' ? 0x0C
                                : k == 'L' ? 0x09
                                : k == 'd' ? 0x01
                                : k == 's' ? 0x19
                                : k == 'r' ? 0x04
                                : k == 'Y' ? 0x0E
                                           : 0x07;
      f.At(top + static_cast<int>(r), 1 + static_cast<int>(c)) = {0xDB, attr};
    }
  }
}

struct WalkCase {
  const char* name;
  std::vector<std::string> rows;  // from row 5
  int hit_row, hit_col;
  std::uint8_t hit_attr;
  std::vector<std::string> after;  // '#' = (DB, 00h), other letters as in Draw
  // A pass over n connected cells takes 2n - 1 steps: n to enter them and n - 1 to go back.
  int steps;                       // both passes, one wait of 3 ms each
};

TEST(Demolition, ClearsTheConnectedGroupOfTheHitColour) {
  // The sums give the first and second pass. In "rRRr.r" the first pass walks the two light red
  // cells and paints them 04h, 3 steps; the second follows 04h and so also takes the red dashes on
  // either side, four cells and 7 steps. For light blue the first pass already absorbs 01h and
  // 19h, hence 9 + 9 for five cells. The last d of that case touches the group only at a corner
  // and stays, as diagonals do not connect.
  const std::vector<WalkCase> cases = {
      {"a single cell", {"..C.."}, 5, 3, 0x0B, {"..#.."}, 1 + 1},
      {"another colour beside the group stays", {".RRC", ".R.."}, 5, 2, 0x0C, {".##C", ".#.."}, 5 + 5},
      {"a red dash touching a light red group goes too", {"rRRr.r"}, 5, 2, 0x0C, {"####.r"}, 3 + 7},
      {"light blue takes its shading", {"LLd.", "sd.d"}, 5, 1, 0x09, {"###.", "##.d"}, 9 + 9},
      {"other colours leave shading alone", {"CCd", "s.."}, 5, 1, 0x0B, {"##d", "s.."}, 3 + 3},
      {"shading joins separate light blue cells", {"LdL"}, 5, 1, 0x09, {"###"}, 5 + 5},
  };
  for (const WalkCase& c : cases) {
    GameFixture f({}, false);
    Draw(f, 5, c.rows);
    DemolishTarget(f.magazine, static_cast<std::uint8_t>(c.hit_row), static_cast<std::uint8_t>(c.hit_col), c.hit_attr);
    GameFixture want({}, false);
    std::vector<std::string> after = c.after;
    Draw(want, 5, after);
    for (std::size_t r = 0; r < after.size(); ++r) {
      for (std::size_t col = 0; col < after[r].size(); ++col) {
        // Only the attribute is cleared; the block character DBh remains, so a blank cell would
        // not match.
        if (after[r][col] == '#') want.At(5 + static_cast<int>(r), 1 + static_cast<int>(col)) = {0xDB, 0x00};
      }
    }
    EXPECT_TRUE(SameScreen(f.kit.Screen, want.kit.Screen))
        << c.name << ": " << FirstDifference(f.kit.Screen, want.kit.Screen);
    EXPECT_EQ(f.pc.waits(), WaitsMs(static_cast<std::size_t>(c.steps), 3)) << c.name;
    // The second pass paints with 00h and leaves that as the current attribute.
    EXPECT_EQ(f.kit.CurrentAttr, 0x00) << c.name;
  }
}

TEST(Demolition, WalksRightFirstAndPaintsOneCellPerStep) {
  // From the top left of a 2x2 square: right, down, left, then back.
  GameFixture f({}, false);
  Draw(f, 5, {"CC", "CC"});
  // Must be set before the walk, since the steps can be seen only in the copies taken at its
  // waits.
  f.pc.record_waits = true;
  DemolishTarget(f.magazine, 5, 1, 0x0B);
  const auto& screens = f.pc.screens_at_waits;
  // Four cells take 2 * 4 - 1 = 7 steps a pass, 14 in all.
  ASSERT_EQ(screens.size(), 14u);
  // The wait of each step comes before its paint: screen k+1 shows step k.
  auto red = [](const TextScreen& s, int row, int col) { return CellAt(s, row, col)->Attr == 0x04; };
  EXPECT_TRUE(red(screens[1], 5, 1));
  EXPECT_TRUE(red(screens[2], 5, 2) && !red(screens[2], 6, 1)) << "right before down";
  EXPECT_TRUE(red(screens[3], 6, 2));
  EXPECT_TRUE(red(screens[4], 6, 1));
  for (std::size_t k = 1; k < screens.size(); ++k) {
    int changed = 0;
    for (int n = 0; n < kScreenCells; ++n) changed += screens[k][n].Attr != screens[k - 1][n].Attr;
    // Stepping back over a painted cell changes nothing, so zero is allowed as well as one.
    EXPECT_LE(changed, 1) << "step " << k;
  }
}

TEST(Demolition, StaysOnTheScreenAtItsEdges) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> cells;  // (row, col), all 0Eh
    int expected;                            // cells cleared
  };
  // Cells are taken as one run, row after row: (7,80) is index 559 and (8,1) is index 560, so they
  // are neighbours. The run does not close into a ring, and index 1999, the last cell, has no link
  // to index 0.
  const std::vector<Case> cases = {
      {"a group on row 1 looks above the screen", {{1, 40}, {1, 41}, {2, 41}}, 3},
      {"a group on row 25 looks below it", {{25, 1}, {25, 2}, {24, 2}}, 3},
      {"column 80 runs on into column 1 of the next row", {{7, 80}, {8, 1}}, 2},
      {"the last cell and the first", {{25, 80}, {1, 1}}, 1},
  };
  for (const Case& c : cases) {
    GameFixture f({}, false);
    for (auto [row, col] : c.cells) f.At(row, col) = {0xDB, 0x0E};
    // The first cell listed is the one that is hit.
    DemolishTarget(f.magazine, static_cast<std::uint8_t>(c.cells[0].first),
                   static_cast<std::uint8_t>(c.cells[0].second), 0x0E);
    int cleared = 0;
    // Untouched cells are (0, 00h), so the character has to be tested too or they would count as
    // cleared.
    for (const Cell& cell : f.kit.Screen) cleared += cell.Char == 0xDB && cell.Attr == 0x00;
    EXPECT_EQ(cleared, c.expected) << c.name;
  }
}

TEST(Demolition, AbsorbsShadingOffTheEdgesWithoutWritingOutside) {
  // Light blue on the first and last cells, shading everywhere else on
  // rows 1 and 25: the walk absorbs only cells of the screen.
  GameFixture f({}, false);
  for (int col = 1; col <= 80; ++col) {
    f.At(1, col) = {0xDB, 0x01};
    f.At(25, col) = {0xDB, 0x19};
  }
  f.At(1, 1) = {0xDB, 0x09};
  DemolishTarget(f.magazine, 1, 1, 0x09);
  // A single light blue cell at the start is enough: each shading cell absorbed leads on to the
  // next, up to column 80.
  for (int col = 1; col <= 80; ++col) EXPECT_EQ(f.At(1, col).Attr, 0x00) << col;
  // Rows 2 to 24 are empty, so row 25 could be reached only by a walk that ran off the top of the
  // screen and came round at the bottom.
  for (int col = 1; col <= 80; ++col) EXPECT_EQ(f.At(25, col).Attr, 0x19) << col;
}

TEST(Demolition, AWholeScreenGroupEndsBothPasses) {
  // The deepest path there is: every cell one colour, walked as a snake.
  GameFixture f({}, false);
  for (Cell& cell : f.kit.Screen) cell = {0xDB, 0x0D};
  DemolishTarget(f.magazine, 13, 40, 0x0D);
  for (const Cell& cell : f.kit.Screen) ASSERT_EQ(cell.Attr, 0x00);
  // With 2000 cells each pass takes 3999 steps, 7998 waits in all, so the walk must keep its way
  // back for a path that can be as long as the screen has cells.
  EXPECT_EQ(f.pc.waits().size(), 2u * (2 * kScreenCells - 1));
}

TEST(Demolition, RefusesAColourThatIsNoTarget) {
  GameFixture f({}, false);
  Draw(f, 5, {"rr"});
  // 04h is the paint of the first pass and not a target colour, so the call returns without a step
  // or a wait.
  DemolishTarget(f.magazine, 5, 1, 0x04);
  EXPECT_EQ(f.At(5, 1).Attr, 0x04);
  EXPECT_TRUE(f.pc.waits().empty());
}

// ---- score

TEST(Score, DrawsRightAlignedBlinkingDigits) {
  struct Case {
    std::int16_t score;
    std::vector<int> glyph_columns;
  };
  // The last digit stands in column 75 and each earlier one five columns further left, so 100
  // begins at 75 - 2 * 5 = 65.
  const std::vector<Case> cases = {
      {0, {75}},
      {100, {65, 70, 75}},
      {9900, {60, 65, 70, 75}},
      {10000, {55, 60, 65, 70, 75}},
  };
  for (const Case& c : cases) {
    GameFixture f({}, false);
    for (int row = 1; row <= 3; ++row) {
      // The filler shows stray writes: the fifth column after each digit and everything left of
      // the number must still hold it.
      for (int col = 1; col <= 80; ++col) f.At(row, col) = {'x', 0x07};
    }
    f.magazine.game.Score = c.score;
    DrawScore(f.magazine.kit, f.magazine.game.Score);
    const std::string text = std::to_string(c.score);
    for (int row = 1; row <= 3; ++row) {
      std::string want(80, 'x');
      std::string attrs(80, '\x07');
      for (std::size_t i = 0; i < text.size(); ++i) {
        const std::string_view glyph = DigitGlyph(text[i], row);
        for (int k = 0; k < 4; ++k) {
          // Glyph columns count from 1 and string positions from 0, hence the - 1.
          want[static_cast<std::size_t>(c.glyph_columns[i] - 1 + k)] = glyph[static_cast<std::size_t>(k)];
          attrs[static_cast<std::size_t>(c.glyph_columns[i] - 1 + k)] = '\x8F';
        }
      }
      for (int col = 1; col <= 80; ++col) {
        // The block characters lie above 7Fh and plain char may be signed, so the cast is needed
        // for an equal comparison.
        EXPECT_EQ(f.At(row, col).Char, static_cast<std::uint8_t>(want[col - 1]))
            << c.score << " row " << row << " col " << col;
        EXPECT_EQ(f.At(row, col).Attr, static_cast<std::uint8_t>(attrs[col - 1]))
            << c.score << " row " << row << " col " << col;
      }
    }
    EXPECT_EQ(f.kit.CurrentAttr, 0x8F) << c.score;
  }
}

TEST(Score, GlyphsAreBuiltFromBlocks) {
  // The two glyphs of a score of 10, written out; and what has no glyph.
  const std::vector<std::pair<char, std::vector<std::string>>> glyphs = {
      {'0', {"\xDC\xDF\xDF\xDC", "\xDB  \xDB", "\xDF\xDC\xDC\xDF"}},
      {'1', {" \xDC\xDB ", "  \xDB ", " \xDC\xDB\xDC"}},
      {'x', {"    ", "    ", "    "}},
  };
  for (const auto& [ch, rows] : glyphs) {
    for (int row = 1; row <= 3; ++row) EXPECT_EQ(DigitGlyph(ch, row), rows[row - 1]) << ch << " row " << row;
  }
  // Rows run from 1 to 3; a row on either side gives four blanks, even for a digit.
  EXPECT_EQ(DigitGlyph('8', 0), "    ");
  EXPECT_EQ(DigitGlyph('8', 4), "    ");
  // The views are compared by content and kept across calls, so the text DigitGlyph returns has to
  // outlive the call.
  std::set<std::string_view> distinct;
  for (char d = '0'; d <= '9'; ++d) {
    for (int row = 1; row <= 3; ++row) distinct.insert(DigitGlyph(d, row));
  }
  // Ten digits of three rows make 30 pieces, many of them shared. A change to one glyph row can
  // alter this count.
  EXPECT_EQ(distinct.size(), 18u);
}

}  // namespace
}  // namespace reader
