// picshow in a real terminal under tmux: the picture shows in the colours
// the terminal has, any key ends it with exit code 0, and the shell gets its
// terminal back in its normal modes.
#include <gtest/gtest.h>

#include "tests/support/tmux_driver.h"

namespace {

using testsupport::TermColor;
using testsupport::TermScreen;

// tmux's own idea of the cursor: "1" shown, "0" hidden.
std::string CursorFlag(testsupport::TmuxSession& tmux) {
  std::string flag = tmux.Tmux({"display-message", "-p", "#{cursor_flag}"}).value_or("?");
  while (!flag.empty() && flag.back() == '\n') flag.pop_back();
  return flag;
}

std::uint32_t RgbOf(const TermColor& colour) { return colour.kind == TermColor::Kind::kRgb ? colour.rgb : 0; }

// Cells in truecolour, and among them the sunset's bright yellows and
// oranges somewhere in the upper half.
struct PictureSeen {
  int rgb_cells = 0;
  int sun_cells = 0;
};

PictureSeen LookAt(const TermScreen& screen) {
  PictureSeen seen;
  for (int row = 0; row < screen.rows; ++row) {
    for (int column = 0; column < screen.columns; ++column) {
      const auto& cell = screen.At(row, column);
      for (const TermColor& colour : {cell.fg, cell.bg}) {
        if (colour.kind != TermColor::Kind::kRgb) continue;
        ++seen.rgb_cells;
        const std::uint32_t rgb = RgbOf(colour);
        if (row < screen.rows / 2 && (rgb >> 16) > 0xE0 && ((rgb >> 8) & 0xFF) > 0x90 && (rgb & 0xFF) < 0xA0) {
          ++seen.sun_cells;
        }
      }
    }
  }
  return seen;
}

TEST(PicshowInTmux, ShowsThePictureAndAnyKeyGivesTheShellBack) {
  testsupport::TmuxSession tmux({.command = {PICSHOW_PROGRAM},
                                 .environment = {{"PC_DISPLAY", "terminal"}, {"COLORTERM", "truecolor"}},
                                 .columns = 80,
                                 .rows = 25,
                                 .in_shell = true});
  ASSERT_TRUE(tmux.ok()) << tmux.error();
  ASSERT_TRUE(tmux.RunInShell());
  PictureSeen seen;
  ASSERT_TRUE(tmux.WaitUntil([&](const std::string&) {
    seen = LookAt(tmux.CaptureCells());
    return seen.rgb_cells > 80 * 20 && seen.sun_cells > 4;
  })) << "truecolour cells "
      << seen.rgb_cells << ", sun cells " << seen.sun_cells << "\n"
      << tmux.CaptureEscapes();

  ASSERT_TRUE(tmux.SendKeys({"Down"}));
  EXPECT_EQ(tmux.ShellExitStatus(), 0) << tmux.Capture();
  const auto modes = tmux.CheckTerminalModes();
  ASSERT_TRUE(modes) << tmux.Capture();
  EXPECT_TRUE(modes->canonical && modes->echo && modes->signals && modes->output_processing) << modes->stty;
}

TEST(PicshowInTmux, ARefusalPrintsItsMessageOnAUsableTerminal) {
  testsupport::TmuxSession tmux({.command = {PICSHOW_PROGRAM},
                                 .environment = {{"PC_DISPLAY", "terminal"}, {"PC_ADAPTER", "ega"}},
                                 .in_shell = true});
  ASSERT_TRUE(tmux.ok()) << tmux.error();
  ASSERT_TRUE(tmux.RunInShell());
  EXPECT_EQ(tmux.ShellExitStatus(), 2) << tmux.Capture();
  EXPECT_NE(tmux.Capture().find("Inappropriate video card"), std::string::npos) << tmux.Capture();
  const auto modes = tmux.CheckTerminalModes();
  ASSERT_TRUE(modes) << tmux.Capture();
  EXPECT_TRUE(modes->canonical && modes->echo && modes->signals && modes->output_processing) << modes->stty;
}

// Without COLORTERM the picture takes the terminal's palette: the 256
// colours' cube and grey ramp, or the 16 ANSI colours where TERM names a
// terminal of no more; the terminal's cursor is hidden while the picture
// is up and shown again after.
TEST(PicshowInTmux, TakesTheTerminalsColoursAndHidesTheCursorWhileShown) {
  struct Case {
    const char* term;
    int lowest_index;  // of the palette entries the cells use
    int highest_index;
  };
  const Case cases[] = {{"linux", 0, 15}, {"xterm-256color", 16, 255}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.term);
    // tmux sets the pane's own TERM: the program gets its own by env.
    testsupport::TmuxSession tmux({.command = {"env", std::string("TERM=") + c.term, PICSHOW_PROGRAM},
                                   .environment = {{"PC_DISPLAY", "terminal"}, {"COLORTERM", ""}},
                                   .in_shell = true});
    ASSERT_TRUE(tmux.ok()) << tmux.error();
    ASSERT_TRUE(tmux.RunInShell());
    int indexed = 0, outside = 0, rgb = 0;
    ASSERT_TRUE(tmux.WaitUntil([&](const std::string&) {
      indexed = outside = rgb = 0;
      const TermScreen screen = tmux.CaptureCells();
      for (int row = 0; row < screen.rows; ++row) {
        for (int column = 0; column < screen.columns; ++column) {
          for (const TermColor& colour : {screen.At(row, column).fg, screen.At(row, column).bg}) {
            if (colour.kind == TermColor::Kind::kRgb) ++rgb;
            if (colour.kind != TermColor::Kind::kIndexed) continue;
            ++indexed;
            if (colour.index < c.lowest_index || colour.index > c.highest_index) ++outside;
          }
        }
      }
      return indexed > 80 * 20;
    })) << "indexed "
        << indexed << "\n"
        << tmux.CaptureEscapes();
    EXPECT_EQ(rgb, 0);
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(CursorFlag(tmux), "0") << "the cursor over the picture";
    ASSERT_TRUE(tmux.SendKeys({"Enter"}));
    EXPECT_EQ(tmux.ShellExitStatus(), 0) << tmux.Capture();
    EXPECT_EQ(CursorFlag(tmux), "1") << "the cursor given back";
  }
}

}  // namespace
