// The key hints under the screen in a terminal taller than 25 rows: one dim
// line that follows the loop that owns the keys, none on a terminal of
// exactly 25 rows, and gone when the program ends.
#include <gtest/gtest.h>

#include <string>

#include "reader/table_of_contents.h"
#include "tests/support/tmux_driver.h"

namespace {

// The title of item 3.4, the article these tests open, as the table of
// contents has it.
const std::string kNoshTitle(reader::FindContentsEntry(3, 4)->title);

using namespace std::chrono_literals;
using testsupport::TmuxSession;

// Upper limit passed to the text and row waits here, which check the screen for a state instead of
// sleeping a fixed time.
constexpr auto kPatience = 30s;
constexpr int kHintRow = 25;  // 0-based: the row under the screen

// Starts the emulator with a shell in it; the reader itself runs once the test calls RunInShell.
// The shell is still there after the reader ends, so its exit status and the cleared row can be
// read.
TmuxSession StartReader(int rows) {
  return TmuxSession({.command = {std::string(ZAVOVU_BIN_DIR) + "/reader"},
                      .directory = ZAVOVU_BIN_DIR,
                      .environment = {{"PC_DISPLAY", "terminal"}},
                      .columns = 80,
                      .rows = rows,
                      .in_shell = true});
}

// The text handed to the predicate covers the whole screen, so it is ignored and the cells are
// captured again to look at one row. The match has to begin in column 0, but more text may follow
// it.
bool RowShows(TmuxSession& tmux, int row, const std::string& text) {
  return tmux.WaitUntil([&](const std::string&) { return tmux.CaptureCells().RowText(row).find(text) == 0; },
                        kPatience);
}

TEST(KeyHints, FollowTheLoopThatOwnsTheKeysAndGoAtTheEnd) {
  TmuxSession tmux = StartReader(30);
  ASSERT_TRUE(tmux.ok()) << tmux.error();
  ASSERT_TRUE(tmux.RunInShell());
  ASSERT_TRUE(RowShows(tmux, kHintRow, "\u2190 \u2192 move   Enter fire   Ctrl-C quit")) << tmux.Capture();
  // The plain capture drops attributes, so dimness is looked for in the escapes between the start
  // of the hint's line and its first arrow.
  const std::string escapes = tmux.CaptureEscapes();
  const std::size_t hint = escapes.find("\u2190 \u2192 move");
  const std::size_t line = escapes.rfind('\n', hint);
  EXPECT_NE(escapes.substr(line + 1, hint - line - 1).find("\x1b[2m"), std::string::npos) << "dim: " << escapes;
  struct Step {
    std::vector<std::string> keys;
    std::string hints;
  };
  // Each step starts where the one before it ended. The walk goes into the menu and pages and back
  // out, so the last hint equals the one checked before the loop.
  const Step steps[] = {
      {{"Right", "Enter"}, "\u2191 \u2193 choose   Enter open   Esc back"},  // the ARTICLES menu
      {{"Enter"}, "\u2191 \u2193 PgUp PgDn Home End scroll   Esc back"},     // its first article
      {{"Escape"}, "\u2191 \u2193 choose   Enter open   Esc back"},
      {{"Down", "Down", "Enter"}, "any key back"},  // an ANSI page
      {{"Escape"}, "\u2191 \u2193 choose   Enter open   Esc back"},
      {{"Escape"}, "\u2190 \u2192 move   Enter fire   Ctrl-C quit"},
  };
  for (const Step& step : steps) {
    ASSERT_TRUE(tmux.SendKeys(step.keys));
    // Waiting for the new hint also paces the test: the next keys go out only once this hint is on
    // the row.
    ASSERT_TRUE(RowShows(tmux, kHintRow, step.hints)) << step.hints << "\n" << tmux.Capture();
  }
  ASSERT_TRUE(tmux.SendKeys({"C-c"}));
  EXPECT_EQ(tmux.ShellExitStatus(), 255);
  EXPECT_EQ(tmux.Capture().find("Ctrl-C quit"), std::string::npos) << "cleared on exit:\n" << tmux.Capture();
}

TEST(KeyHints, NoneOnATerminalOfExactly25Rows) {
  TmuxSession tmux = StartReader(25);
  ASSERT_TRUE(tmux.ok()) << tmux.error();
  ASSERT_TRUE(tmux.RunInShell());
  ASSERT_TRUE(tmux.WaitForText("ARTICLES", kPatience)) << tmux.Capture();
  ASSERT_TRUE(tmux.SendKeys({"Right", "Enter"}));
  ASSERT_TRUE(tmux.WaitForText(kNoshTitle, kPatience)) << tmux.Capture();
  const std::string screen = tmux.Capture();
  EXPECT_EQ(screen.find("Esc back"), std::string::npos) << screen;
  EXPECT_EQ(screen.find("Ctrl-C quit"), std::string::npos) << screen;
}

}  // namespace
