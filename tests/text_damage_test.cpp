// Which text cells a display draws again, and when it must wake for the
// blink: the window and the browser present only these.
#include "platform/text_damage.h"

#include <gtest/gtest.h>

#include <vector>

namespace platform {
namespace {

// Row 1, column 20 on an 80-column screen, well away from cell 0, where Look puts the cursor by
// default, so blink and cursor damage can't be confused.
constexpr int kBlinkingCell = 100;
// Bit 7 is the blink bit; the rest is the same 0x07 as the other cells, so only the blink sets
// this cell apart.
constexpr std::uint8_t kBlinkingAttr = 0x87;

// A blank screen of grey on black with one blinking cell.
std::array<std::uint8_t, pc::kTextBytes> Blank(bool with_blinking_cell) {
  std::array<std::uint8_t, pc::kTextBytes> cells{};
  for (std::size_t at = 0; at < cells.size(); at += 2) {
    cells[at] = ' ';
    cells[at + 1] = 0x07;
  }
  // Each cell is a character byte followed by its attribute byte, so cell 100 has its attribute at
  // index 201.
  if (with_blinking_cell) cells[kBlinkingCell * 2 + 1] = kBlinkingAttr;
  return cells;
}

// Row and column default to 0, which is why cursor changes in the cases below dirty cell 0.
pc::TextLook Look(bool blink_lit, std::uint16_t shape, bool cursor_lit, int row = 0, int column = 0) {
  pc::TextLook look;
  look.blink_lit = blink_lit;
  look.cursor_shape = shape;
  look.cursor_lit = cursor_lit;
  look.cursor_row = row;
  look.cursor_column = column;
  return look;
}

// Walks the cells upward, so the expected lists must be in ascending order to compare equal.
std::vector<int> DirtyList(const std::array<bool, pc::kTextCells>& dirty) {
  std::vector<int> list;
  for (int cell = 0; cell < pc::kTextCells; ++cell) {
    if (dirty[static_cast<std::size_t>(cell)]) list.push_back(cell);
  }
  return list;
}

TEST(TextDamage, OnlyCellsThatLookDifferentAreDirty) {
  constexpr std::uint16_t kShown = pc::kCursorUnderline;
  constexpr std::uint16_t kHidden = pc::kCursorHidden;
  struct Case {
    const char* name;
    bool drawn;
    pc::TextLook drawn_look;
    int changed_cell;  // -1: the cells are as drawn
    pc::TextLook look;
    std::vector<int> dirty;
  };
  // Cells count along rows of 80: a cursor at row 3, column 5 is cell 3 * 80 + 5 = 245, and a move
  // dirties both the cell it left and the one it reached. The blink cases hide the cursor so that
  // only cell 100 can differ.
  const Case cases[] = {
      {"nothing drawn yet", false, Look(true, kShown, true), -1, Look(true, kShown, true), {}},
      {"nothing changed", true, Look(true, kShown, true), -1, Look(true, kShown, true), {}},
      {"a changed cell", true, Look(true, kShown, true), 500, Look(true, kShown, true), {500}},
      {"blink turned", true, Look(true, kHidden, true), -1, Look(false, kHidden, true), {kBlinkingCell}},
      {"between blink turns", true, Look(false, kHidden, false), -1, Look(false, kHidden, false), {}},
      {"shown cursor turned", true, Look(true, kShown, true), -1, Look(true, kShown, false), {0}},
      {"hidden cursor's phase", true, Look(true, kHidden, true), -1, Look(true, kHidden, false), {}},
      {"cursor shape changed", true, Look(true, kHidden, true), -1, Look(true, kShown, true), {0}},
      {"cursor moved", true, Look(true, kShown, true), -1, Look(true, kShown, true, 3, 5), {0, 245}},
      {"cursor moved and a cell changed",
       true,
       Look(true, kShown, true, 3, 5),
       7,
       Look(true, kShown, true),
       {0, 7, 245}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto cells = Blank(true);
    TextDamage damage;
    if (c.drawn) MarkDrawn(damage, cells);
    damage.drawn_look = c.drawn_look;
    // Changed only after MarkDrawn, so it differs from what was drawn; made earlier, it would be
    // part of the drawn state and nothing would be dirty.
    if (c.changed_cell >= 0) cells[static_cast<std::size_t>(c.changed_cell) * 2] = 'A';
    std::array<bool, pc::kTextCells> dirty{};
    const int count = FindDirtyCells(damage, cells, c.look, dirty);
    // With nothing drawn every cell counts, even though the looks are equal. Only the count is
    // checked here, so that case's empty list is unused.
    if (!c.drawn) {
      EXPECT_EQ(count, pc::kTextCells);
    } else {
      EXPECT_EQ(DirtyList(dirty), c.dirty);
      EXPECT_EQ(count, static_cast<int>(c.dirty.size()));
    }
    EXPECT_TRUE(damage.blinks);
    // FindDirtyCells itself stores the new look. MarkDrawn is given only the cells, so the repeat
    // search below finds nothing only if this was done.
    EXPECT_EQ(damage.drawn_look.blink_lit, c.look.blink_lit);
    EXPECT_EQ(damage.drawn_look.cursor_row, c.look.cursor_row);
    // Once drawn, the same look finds nothing more.
    MarkDrawn(damage, cells);
    EXPECT_EQ(FindDirtyCells(damage, cells, c.look, dirty), 0);
  }
}

TEST(TextDamage, WakesForTheNextBlinkOrCursorTurn) {
  struct Case {
    const char* name;
    bool picture;     // a picture shown after the text
    bool text_again;  // and the text attached again after it
    bool blinking_text;
    std::uint16_t shape;
    std::uint64_t now_ms;
    // Milliseconds from now_ms until the next turn, not a point in time; empty means no wake is
    // needed.
    std::optional<std::uint64_t> turn;
  };
  // Blinking text turns at 267 ms (100 + 167) and the cursor at 133 ms (100 + 33). With both, the
  // nearer turn wins: at 266 the blink is 1 ms away.
  const Case cases[] = {
      {"nothing blinks", false, false, false, pc::kCursorHidden, 100, std::nullopt},
      {"blinking text", false, false, true, pc::kCursorHidden, 100, 167},
      {"shown cursor", false, false, false, pc::kCursorUnderline, 100, 33},
      {"both, cursor sooner", false, false, true, pc::kCursorUnderline, 0, 133},
      {"both, blink sooner", false, false, true, pc::kCursorUnderline, 266, 1},
      {"a picture shows", true, false, true, pc::kCursorUnderline, 100, std::nullopt},
      {"text again after a picture", true, true, true, pc::kCursorHidden, 100, 167},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto cells = Blank(c.blinking_text);
    ShownScreen shown;
    shown.cursor_shape = c.shape;
    AttachText(shown, cells);
    std::array<bool, pc::kTextCells> dirty{};
    // Brings the screen to a fully drawn state first, so the full count after the second
    // AttachText shows that attaching discards it, though cells and look are the same.
    FindDirtyCells(shown.damage, cells, LookAt(c.now_ms, c.shape), dirty);
    MarkDrawn(shown.damage, cells);
    if (c.picture) ShowPixels(shown, pc::PixelFrame{});
    if (c.text_again) {
      AttachText(shown, cells);
      // A fresh attach draws every cell again.
      EXPECT_EQ(FindDirtyCells(shown.damage, cells, LookAt(c.now_ms, c.shape), dirty), pc::kTextCells);
    }
    EXPECT_EQ(MsToBlinkTurn(shown, c.now_ms), c.turn);
  }
}

TEST(TextDamage, NoTextAttachedNeverWakes) {
  // No AttachText call, so the answer must be empty; 0 would mean a turn due at once.
  ShownScreen shown;
  EXPECT_EQ(MsToBlinkTurn(shown, 0), std::nullopt);
}

}  // namespace
}  // namespace platform
