// Scrolling bands of rows into place, tested by effect: the bytes are fed
// to the strict terminal model, which scrolls as a VT100 does, and the
// model must then look like the screen, with the scroll region reset.
#include "platform/terminal/row_shift.h"

#include <gtest/gtest.h>

#include <random>

#include "pc/attribute.h"
#include "pc/cp437.h"
#include "platform/terminal/terminal_presenter.h"
#include "tests/presenter_modes.h"
#include "tests/terminal_model.h"

namespace platform {
namespace {

// A cell is two bytes, character then attribute, stored row by row.
void SetCell(Screen& s, int row, int column, std::uint8_t ch, std::uint8_t attr) {
  s[static_cast<std::size_t>((row * pc::kTextColumns + column) * 2)] = ch;
  s[static_cast<std::size_t>((row * pc::kTextColumns + column) * 2 + 1)] = attr;
}

// The text viewer's shape: a frame whose columns differ from row to row
// (a curled corner at the bottom left, a thumb on the track), around a
// window of 16 rows of 67 columns of text.
struct Article {
  std::vector<std::string> lines;
};

// About one line in five is empty and the others have 10 to 67 characters, so none is wider than
// the viewer's window. The text depends only on the generator's state, so a fixed seed gives the
// same article each time.
Article MakeArticle(std::mt19937& rng, int count) {
  Article a;
  std::uniform_int_distribution<int> any(0, 999);
  for (int k = 0; k < count; ++k) {
    std::string line;
    const int length = any(rng) % 5 == 0 ? 0 : 10 + any(rng) % 58;
    for (int c = 0; c < length; ++c) line += static_cast<char>(any(rng) % 7 == 0 ? ' ' : 'a' + any(rng) % 26);
    a.lines.push_back(line);
  }
  return a;
}

// Draws the whole screen for one scroll position. The article must not be empty, since the thumb's
// place divides by its line count, and top_line must be from 0 to count - 1 to keep the thumb on
// its track.
Screen ViewerScreen(const Article& a, int top_line) {
  Screen s{};
  for (int r = 0; r < pc::kTextRows; ++r) {
    for (int c = 0; c < pc::kTextColumns; ++c) SetCell(s, r, c, ' ', 0x07);
  }
  const int count = static_cast<int>(a.lines.size());
  for (int r = 3; r <= 18; ++r) {
    // Rows 17 and 18 get a curl of 1 and 2: that many blanks at the left, then the half block,
    // then full blocks. These rows differ from the ones above, so a full-width scroll carries the
    // wrong frame cells into its neighbours.
    const int curl = r >= 17 ? r - 16 : 0;
    for (int c = 0; c < 5; ++c) SetCell(s, r, c, c < curl ? ' ' : c == curl ? 0xDE : 0xDB, c < curl ? 0x07 : 0x0F);
    SetCell(s, r, 5, ' ', 0x3F);
    const int index = top_line + r - 3;
    // Near the article's end the window runs past the last line, and those rows are drawn empty.
    const std::string line = index < count ? a.lines[static_cast<std::size_t>(index)] : "";
    for (int c = 0; c < 67; ++c) {
      // The rest of a line is filled with code 0, while blanks within it are spaces. Both look
      // blank, so the presenter meets two codes for the same picture.
      SetCell(s, r, 6 + c, static_cast<std::size_t>(c) < line.size() ? static_cast<std::uint8_t>(line[c]) : 0, 0x1E);
    }
  }
  for (int r = 2; r <= 19; ++r) {
    SetCell(s, r, 73, 0xB2, 0x0F);
    SetCell(s, r, 74, 0xB2, 0x0F);
    SetCell(s, r, 75, 0xDB, 0x0F);
    SetCell(s, r, 76, 0xDB, 0x0F);
    SetCell(s, r, 77, 0xDD, 0x07);
  }
  // Runs from 0 to 17, which puts the thumb on rows 2 to 19. With 90 lines, top_line 0 gives 17 /
  // 90 = 0 and row 2; top_line 74 gives 1275 / 90 = 14 and row 16.
  const int thumb = 17 * (top_line + 1) / count;
  SetCell(s, 2 + thumb, 73, 0xDB, 0x0B);
  SetCell(s, 2 + thumb, 74, 0xDB, 0x0B);
  return s;
}

std::string Problems(const TerminalModel& model) {
  std::string out;
  for (const auto& p : model.problems) out += p + "; ";
  // Margins left behind would not show in the cells at once but would bend later scrolls, so they
  // count as a problem after every present. Left and right margin mode has to be off again too.
  if (!model.RegionIsWholeScreen()) out += "scroll region left set; ";
  return out;
}

const PresenterMode kModes[] = {
    {"16 colours", ColorMode::kAnsi16, true, 80},
    {"24-bit", ColorMode::kTrueColor, true, 80},
    {"16 colours, no erase", ColorMode::kAnsi16, false, 80},
    {"16 colours, wide terminal", ColorMode::kAnsi16, true, 132},
    {"16 colours, SU/SD", ColorMode::kAnsi16, true, 80, false, true},
    {"16 colours, margins", ColorMode::kAnsi16, true, 80, false, true, true},
    {"16 colours, margins, wide terminal", ColorMode::kAnsi16, true, 132, false, true, true},
};

// Holds two accounts of one shift against each other: the bytes of RowShiftBytes, carried out by
// the terminal model, and the cells that ApplyRowShift predicts. The presenter relies on the two
// agreeing, since it must know what the terminal shows after a scroll.
TEST(RowShift, TheBytesDoWhatTheModelOfTheScrollSays) {
  struct Case {
    RowShift shift;
  };
  // Each shift is top, bottom and amount, then optionally the left and right columns, with both
  // ends included. Rows 5..20 by 16 is a band moved by its full height, so none of its content
  // survives. No full-width case covers rows 0..24, which the model would record as a scroll of
  // the whole screen; only a case with narrower columns does.
  const Case cases[] = {
      {{3, 18, 1}},
      {{3, 18, -1}},
      {{3, 18, 15}},
      {{3, 18, -15}},
      {{1, 24, 3}},
      {{0, 23, -2}},
      {{10, 11, 1}},
      {{5, 20, 16}},
      {{2, 9, -7}},
      {{12, 24, -12}},
      // Only the columns between margins: the viewer's text, one column,
      // a block at either edge.
      {{3, 18, 1, 6, 72}},
      {{3, 18, -1, 6, 72}},
      {{3, 18, 15, 6, 72}},
      {{0, 24, -3, 10, 11}},
      {{1, 24, 2, 0, 40}},
      {{4, 9, -5, 41, 79}},
  };
  std::mt19937 rng(5);
  std::uniform_int_distribution<int> any(0, 255);
  for (const bool scroll_up_down : {false, true}) {
    // Fills 1 and 6 go out as SGR 44 and 43, which the model turns back into PC colours 1 and 6.
    // With -1 the pen is reset, so the rows brought in have the terminal's own background.
    for (const int fill : {1, 6, -1}) {
      for (const Case& c : cases) {
        Screen s{};
        for (int i = 0; i < pc::kTextCells; ++i) {
          // Codes from '!' to 'z', never a blank, so a space in the expected cells can only come
          // from a row the shift brought in.
          s[static_cast<std::size_t>(2 * i)] = static_cast<std::uint8_t>('!' + any(rng) % 90);
          s[static_cast<std::size_t>(2 * i + 1)] = static_cast<std::uint8_t>(any(rng) & 0x7F);
        }
        TerminalPresenter presenter;
        std::string out;
        PresentText(presenter, s, out);
        TerminalModel model = FreshModel(pc::kTextColumns);
        FeedTerminalModel(model, out);
        // The pen's background is what the terminal erases in.
        FeedTerminalModel(
            model, fill < 0
                       ? "\x1b[0m"
                       : "\x1b[" + BackgroundParameters(ColorMode::kAnsi16, static_cast<std::uint8_t>(fill)) + "m");
        FeedTerminalModel(model, RowShiftBytes(c.shift, scroll_up_down));
        // No cell is marked unknown at the start, because the full paint has just set them all.
        TerminalCells expected{s, {}};
        ApplyRowShift(expected, c.shift, fill);
        const std::string where = "shift " + std::to_string(c.shift.top) + ".." + std::to_string(c.shift.bottom) +
                                  " by " + std::to_string(c.shift.amount) + " columns " + std::to_string(c.shift.left) +
                                  ".." + std::to_string(c.shift.right) + " fill " + std::to_string(fill) +
                                  (scroll_up_down ? " with SU/SD" : "");
        // Setting or resetting the margins homes the cursor, so the shift must leave it at the top
        // left, where the next move is reckoned from.
        EXPECT_EQ(model.row, 0) << where;
        EXPECT_EQ(model.column, 0) << where;
        EXPECT_EQ(Problems(model), "") << where;
        for (int i = 0; i < pc::kTextCells; ++i) {
          const ModelCell& cell = model.At(i / pc::kTextColumns, i % pc::kTextColumns);
          // A cell erased in the terminal's default background has no PC colour to compare with,
          // so the check is only that the model has the default there too.
          if (expected.unknown[static_cast<std::size_t>(i)]) {
            EXPECT_EQ(cell.background, -1) << where << " cell " << i;
            continue;
          }
          const auto at = static_cast<std::size_t>(2 * i);
          const std::uint8_t ch = expected.cells[at];
          const std::uint8_t attr = expected.cells[at + 1];
          // An erased cell has no foreground worth checking, so only its background is compared; a
          // moved glyph is compared by character and foreground.
          if (ch == ' ') {
            ASSERT_EQ(cell.ch, U' ') << where << " cell " << i;
            ASSERT_EQ(cell.background, (attr >> 4) & 7) << where << " cell " << i;
          } else {
            ASSERT_EQ(cell.ch, pc::Cp437ToUnicode(ch)) << where << " cell " << i;
            ASSERT_EQ(cell.foreground, attr & 15) << where << " cell " << i;
          }
        }
      }
    }
  }
}

TEST(RowShift, ScrollUpAndDownOnlyWhereTheTerminalIsKnownToHaveThem) {
  struct Case {
    const char* term;
    bool has;
  };
  const Case cases[] = {{"xterm-256color", true}, {"xterm", true},
                        {"tmux-256color", true},  {"screen.xterm-256color", true},
                        {"screen", true},         {"rxvt-unicode-256color", true},
                        {"linux", false},         {"linux-16color", false},
                        {"vt100", false},         {"vt220", false},
                        {"dumb", false},          {"", false}};
  for (const Case& c : cases) EXPECT_EQ(HasScrollUpDown(c.term), c.has) << c.term;
  // A null name must be accepted and count as a terminal without them, like the empty one.
  EXPECT_FALSE(HasScrollUpDown(nullptr));
}

TEST(RowShift, TheViewerScrollsByEveryKeyAndTheTerminalFollows) {
  struct Step {
    const char* key;
    int delta;  // 0: Home; 1000: End
  };
  const Step steps[] = {{"Down", 1},   {"Down", 1}, {"PgDn", 15},  {"Up", -1},  {"PgDn", 15}, {"PgUp", -15},
                        {"End", 1000}, {"Up", -1},  {"PgUp", -15}, {"Home", 0}, {"PgDn", 15}, {"Down", 1}};
  for (const PresenterMode& mode : kModes) {
    std::mt19937 rng(11);
    const Article article = MakeArticle(rng, 90);
    const int count = static_cast<int>(article.lines.size());
    TerminalPresenter presenter = MakePresenter(mode);
    TerminalModel model = FreshModel(mode.columns);
    int top = 0;
    Screen screen = ViewerScreen(article, top);
    std::string out;
    std::string plain_out;
    PresentText(presenter, screen, out);
    FeedTerminalModel(model, out);
    for (int round = 0; round < 3; ++round) {
      for (const Step& step : steps) {
        top = step.delta == 0 ? 0 : step.delta == 1000 ? count - 16 : std::clamp(top + step.delta, 0, count - 1);
        screen = ViewerScreen(article, top);
        out.clear();
        plain_out.clear();
        // The copy has to be taken before the present below, which updates what the presenter
        // believes the terminal shows. Both then start from the same belief, and their byte counts
        // compare the same change with and without scrolling. Only the first output is fed to the
        // model, so the copy is used for one step and dropped.
        TerminalPresenter plain = presenter;
        plain.scroll_rows = false;
        PresentText(presenter, screen, out);
        PresentText(plain, screen, plain_out);
        FeedTerminalModel(model, out);
        const std::string where = std::string(mode.name) + ", " + step.key + " to line " + std::to_string(top + 1);
        ASSERT_EQ(Differences(model, screen), "") << where;
        ASSERT_EQ(Problems(model), "") << where;
        // A shift is chosen only when it costs less than writing the cells.
        EXPECT_LE(out.size(), plain_out.size()) << where;
        // The stricter bound of half the bytes is asked only for one-line steps, in 16 colours,
        // with erasing, on a terminal exactly as wide as the screen. The other modes and longer
        // jumps have to meet only the bound above.
        if (mode.color == ColorMode::kAnsi16 && mode.erase && mode.columns == pc::kTextColumns &&
            std::abs(step.delta) == 1) {
          EXPECT_LT(out.size(), plain_out.size() / 2) << where << ": a one-line scroll is a scroll";
        }
      }
    }
  }
}

// Where the terminal has left and right margins, a line's scroll moves the
// text alone: the frame, the thumb's track and the curled corner are not
// written again, so the step writes no more than the new line's cells
// (and the thumb's two where it moves), where a full-width scroll must
// repair the frame too.
TEST(RowShift, WithMarginsALinesScrollLeavesTheFrameStill) {
  std::mt19937 rng(3);
  const Article article = MakeArticle(rng, 60);
  // The two modes differ only in the last flag, so a difference in the glyph counts comes from the
  // margins.
  const PresenterMode without{"SU/SD", ColorMode::kAnsi16, true, 80, false, true};
  const PresenterMode with{"margins", ColorMode::kAnsi16, true, 80, false, true, true};
  TerminalPresenter plain = MakePresenter(without);
  TerminalPresenter margins = MakePresenter(with);
  // Each presenter needs a model of its own, because each assumes that the terminal has received
  // all of its output and nothing else.
  TerminalModel plain_model = FreshModel();
  TerminalModel margins_model = FreshModel();
  std::string out;
  PresentText(plain, ViewerScreen(article, 0), out);
  FeedTerminalModel(plain_model, out);
  out.clear();
  PresentText(margins, ViewerScreen(article, 0), out);
  FeedTerminalModel(margins_model, out);
  struct Step {
    int top;  // the article's first line shown
  };
  std::size_t plain_glyphs = 0;
  std::size_t margin_glyphs = 0;
  for (const Step step : {Step{1}, Step{2}, Step{3}, Step{2}, Step{1}, Step{0}, Step{1}, Step{2}}) {
    const Screen screen = ViewerScreen(article, step.top);
    // The counts are taken as differences, so the first full paint is left out of the totals.
    const std::size_t before = margins_model.glyphs_written;
    const std::size_t plain_before = plain_model.glyphs_written;
    out.clear();
    PresentText(margins, screen, out);
    FeedTerminalModel(margins_model, out);
    const std::string where = "to line " + std::to_string(step.top + 1) + ": " + out;
    ASSERT_EQ(Differences(margins_model, screen), "") << where;
    ASSERT_EQ(Problems(margins_model), "") << where;
    // At most the 67 cells of the line brought in, plus four for the thumb: two where it was and
    // two where it is now. Erased blanks are not counted as glyphs.
    EXPECT_LE(margins_model.glyphs_written - before, 67u + 4u) << where;
    margin_glyphs += margins_model.glyphs_written - before;
    out.clear();
    PresentText(plain, screen, out);
    FeedTerminalModel(plain_model, out);
    plain_glyphs += plain_model.glyphs_written - plain_before;
  }
  // The full-width scroll repairs the frame's columns besides.
  EXPECT_LT(margin_glyphs + 8 * 10, plain_glyphs);
}

// Random screens whose bands move by random distances, with edits on top:
// whatever the presenter makes of them, the terminal must end up showing
// the screen, and never for more bytes than writing the cells.
TEST(RowShift, RandomBandsThatMoveAreShownExactlyAndNeverCostMore) {
  for (const PresenterMode& mode : kModes) {
    for (unsigned seed = 1; seed <= 6; ++seed) {
      std::mt19937 rng(seed);
      std::uniform_int_distribution<int> any(0, 255);
      Screen screen{};
      for (int i = 0; i < pc::kTextCells; ++i) {
        const bool blank = any(rng) % 4 == 0;
        screen[static_cast<std::size_t>(2 * i)] = blank ? ' ' : static_cast<std::uint8_t>(any(rng));
        // About two cells in three share one attribute, so there are runs of equal colour as well
        // as sudden changes.
        screen[static_cast<std::size_t>(2 * i + 1)] = static_cast<std::uint8_t>(any(rng) % 3 == 0 ? any(rng) : 0x1E);
      }
      TerminalPresenter presenter = MakePresenter(mode);
      TerminalModel model = FreshModel(mode.columns);
      std::string out;
      std::string plain_out;
      PresentText(presenter, screen, out);
      FeedTerminalModel(model, out);
      for (int step = 0; step < 30; ++step) {
        const int top = any(rng) % 24;
        // The band has at least two rows and ends at row 24 at the latest: from top 20 the bottom
        // is 21 to 24. The distance is less than the height, so at least one row survives the
        // move. A band may cover all 25 rows, and then the presenter must not answer with a scroll
        // of the whole screen, which the model records.
        const int bottom = top + 1 + any(rng) % (24 - top);
        const int amount = (1 + any(rng) % (bottom - top)) * (any(rng) % 2 ? 1 : -1);
        const int fill = any(rng) % 8;
        TerminalCells moved{screen, {}};
        ApplyRowShift(moved, {top, bottom, amount}, fill);
        // The shifted cells become the next screen to show; the shift itself is not given to the
        // presenter, which has to find it by comparing screens.
        screen = moved.cells;
        // Up to 19 cells are changed after the move, so a band rarely matches exactly and the
        // presenter has to repair cells after a scroll.
        for (int k = any(rng) % 20; k > 0; --k) {
          SetCell(screen, any(rng) % pc::kTextRows, any(rng) % pc::kTextColumns, static_cast<std::uint8_t>(any(rng)),
                  static_cast<std::uint8_t>(any(rng)));
        }
        out.clear();
        plain_out.clear();
        TerminalPresenter plain = presenter;
        // The same step without scrolling gives the price that the scrolling presenter must not
        // exceed.
        plain.scroll_rows = false;
        PresentText(presenter, screen, out);
        PresentText(plain, screen, plain_out);
        FeedTerminalModel(model, out);
        const std::string where = std::string(mode.name) + " seed " + std::to_string(seed) + " step " +
                                  std::to_string(step) + ": " + std::to_string(top) + ".." + std::to_string(bottom) +
                                  " by " + std::to_string(amount);
        ASSERT_EQ(Differences(model, screen), "") << where;
        ASSERT_EQ(Problems(model), "") << where;
        EXPECT_LE(out.size(), plain_out.size()) << where;
      }
    }
  }
}

}  // namespace
}  // namespace platform
