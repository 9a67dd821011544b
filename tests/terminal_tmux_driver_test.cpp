// The tmux driver itself: its capture decoder, and a live session that
// runs sh so the plumbing (keys, capture, exit status, modes) is known to
// work before the terminal display is tested through it.
#include <gtest/gtest.h>
#include <signal.h>

#include "tests/support/tmux_driver.h"

namespace testsupport {
namespace {

// Every row decodes its own capture into a 10 by 3 screen and checks a single cell, with row and
// column counted from zero. A row names the cell that would go wrong if its escape were misread,
// so a new escape needs only a new row.
TEST(TmuxCaptureDecoder, ReadsCharactersAndColoursOfEachCell) {
  struct Case {
    const char* name;
    std::string captured;
    int row, column;
    char32_t ch;
    TermColor fg, bg;
    bool blink;
  };
  // Codes 30 to 37 and 40 to 47 give colours 0 to 7, and the bright ranges add 8: 94 is 8 + 4 = 12
  // and 103 is 8 + 3 = 11. The UTF-8 literal is split before its last letter because b is a hex
  // digit and would otherwise be read as part of the \xba escape.
  const Case cases[] = {
      {"plain", "ab", 0, 1, U'b', TermColor::Default(), TermColor::Default(), false},
      {"ansi fg/bg", "\x1b[34;41mX", 0, 0, U'X', TermColor::Indexed(4), TermColor::Indexed(1), false},
      {"bright fg", "\x1b[94mX", 0, 0, U'X', TermColor::Indexed(12), TermColor::Default(), false},
      {"bright bg", "\x1b[103mX", 0, 0, U'X', TermColor::Default(), TermColor::Indexed(11), false},
      {"256 colours", "\x1b[38;5;200;48;5;17mX", 0, 0, U'X', TermColor::Indexed(200), TermColor::Indexed(17), false},
      {"rgb", "\x1b[38;2;170;85;0mX", 0, 0, U'X', TermColor::Rgb(0xAA5500), TermColor::Default(), false},
      {"rgb with colons", "\x1b[48:2:1:2:3mX", 0, 0, U'X', TermColor::Default(), TermColor::Rgb(0x010203), false},
      {"blink", "\x1b[5mX", 0, 0, U'X', TermColor::Default(), TermColor::Default(), true},
      {"reset", "\x1b[31;5m\x1b[0mX", 0, 0, U'X', TermColor::Default(), TermColor::Default(), false},
      {"utf-8",
       "a\xe2\x98\xba"
       "b",
       0, 1, U'\u263A', TermColor::Default(), TermColor::Default(), false},
      {"second row", "a\n \x1b[32mq", 1, 1, U'q', TermColor::Indexed(2), TermColor::Default(), false},
      {"pen carries to next row", "\x1b[33ma\nq", 1, 0, U'q', TermColor::Indexed(3), TermColor::Default(), false},
      {"trimmed blank", "a", 0, 5, U' ', TermColor::Default(), TermColor::Default(), false},
  };
  for (const auto& c : cases) {
    // The screen is larger than the captured text, so cells the capture leaves out still exist.
    // The trimmed row relies on this: column 5 lies past the only character and must read as a
    // default blank.
    const TermScreen screen = DecodeCapture(c.captured, 10, 3);
    const TermCell& cell = screen.At(c.row, c.column);
    EXPECT_EQ(cell.ch, c.ch) << c.name;
    EXPECT_EQ(Describe(cell.fg), Describe(c.fg)) << c.name;
    EXPECT_EQ(Describe(cell.bg), Describe(c.bg)) << c.name;
    EXPECT_EQ(cell.blink, c.blink) << c.name;
  }
}

TEST(TmuxSessionLive, DirectCommandShowsTextAndReportsItsExit) {
  // The read keeps sh alive after it prints, so the text can be captured before the exit. Code 35
  // is foreground 5, which the cell check below expects.
  TmuxSession tmux(
      {.command = {"sh", "-c", "printf '\\033[35mhello\\033[0m'; read x; exit 7"}, .columns = 40, .rows = 5});
  ASSERT_TRUE(tmux.ok()) << tmux.error();
  ASSERT_TRUE(tmux.WaitForText("hello")) << tmux.Capture();
  const TermScreen screen = tmux.CaptureCells();
  EXPECT_EQ(screen.columns, 40);
  EXPECT_EQ(screen.At(0, 0).ch, U'h');
  EXPECT_EQ(Describe(screen.At(0, 0).fg), Describe(TermColor::Indexed(5)));
  // Enter completes the line that read waits for, and sh then goes on to exit 7. It has to follow
  // the captures, which need the command still running.
  ASSERT_TRUE(tmux.SendKeys({"Enter"}));
  ASSERT_TRUE(tmux.WaitForExit());
  EXPECT_EQ(tmux.ExitStatus(), 7);
}

TEST(TmuxSessionLive, ShellRunReportsStatusSignalAndModes) {
  TmuxSession tmux({.command = {"sleep", "60"}, .columns = 80, .rows = 30, .in_shell = true});
  ASSERT_TRUE(tmux.ok()) << tmux.error();
  ASSERT_TRUE(tmux.RunInShell());
  std::optional<int> pid;
  // The command may not be in the foreground yet when RunInShell returns, so this polls up to 500
  // times and stops at the first pid.
  for (int i = 0; i < 500 && !pid; ++i) {
    pid = tmux.ForegroundPid();
    if (!pid) std::this_thread::sleep_for(kTmuxPollInterval);
  }
  ASSERT_TRUE(pid) << tmux.Capture();
  ASSERT_TRUE(tmux.Signal(SIGTERM));
  // A shell reports a command ended by a signal as 128 plus the signal number, here 128 + 15 =
  // 143.
  EXPECT_EQ(tmux.ShellExitStatus(), 128 + SIGTERM) << tmux.Capture();
  const auto modes = tmux.CheckTerminalModes();
  ASSERT_TRUE(modes) << tmux.Capture();
  EXPECT_TRUE(modes->canonical && modes->echo && modes->signals) << modes->stty;
}

TEST(TmuxSessionLive, ResizeChangesThePane) {
  TmuxSession tmux({.command = {"sh", "-c", "sleep 60"}, .columns = 80, .rows = 25});
  ASSERT_TRUE(tmux.ok()) << tmux.error();
  ASSERT_TRUE(tmux.Resize(60, 20)) << tmux.error();
  const TermScreen screen = tmux.CaptureCells();
  EXPECT_EQ(screen.columns, 60);
  EXPECT_EQ(screen.rows, 20);
}

}  // namespace
}  // namespace testsupport
