// picshow in a real terminal under tmux: the picture shows in 24-bit
// colour, any key ends it with exit code 0, and the shell gets its
// terminal back in its normal modes.
#include <gtest/gtest.h>

#include "tests/support/tmux_driver.h"

namespace {

using testsupport::TermColor;
using testsupport::TermScreen;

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

}  // namespace
