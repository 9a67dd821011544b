// The articles driven for real: the magazine in an 80x25 tmux terminal,
// an ANSI item and a text item opened from their menu, scrolled, and left;
// the screen afterwards must be exactly the menu's.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "pc/attribute.h"
#include "pc/colours.h"
#include "pc/cp437.h"
#include "platform/snapshot/snapshot.h"
#include "reader/table_of_contents.h"
#include "tests/support/tmux_driver.h"

namespace {

// The title of item 3.4, the article these tests open, as the table of
// contents has it.
const std::string kNoshTitle(reader::FindContentsEntry(3, 4)->title);

using testsupport::TermScreen;
using testsupport::TmuxSession;
using namespace std::chrono_literals;

constexpr std::chrono::milliseconds kSettle{300};
constexpr std::chrono::milliseconds kPatience{20000};

// Two cells look the same. A blank shows only its background, so the
// display may leave the pen's foreground as it likes there; and tmux gives
// a blank it holds as erased in default colours, whatever background it
// was erased in, so such a blank matches any other.
bool SameLook(const testsupport::TermCell& x, const testsupport::TermCell& y) {
  if (x.ch != y.ch || x.reverse != y.reverse) return false;
  if (x.ch == U' ') {
    const auto erased = testsupport::TermColor::Default();
    return x.bg == y.bg || x.bg == erased || y.bg == erased;
  }
  return x.fg == y.fg && x.bg == y.bg && x.bold == y.bold && x.blink == y.blink;
}

bool SameScreen(const TermScreen& a, const TermScreen& b) {
  if (a.cells.size() != b.cells.size()) return false;
  for (std::size_t i = 0; i < a.cells.size(); ++i) {
    if (!SameLook(a.cells[i], b.cells[i])) return false;
  }
  return true;
}

// The cells where two screens differ, for a failure message.
std::string Differences(const TermScreen& a, const TermScreen& b) {
  std::string out;
  int shown = 0;
  for (int row = 0; row < a.rows && row < b.rows; ++row) {
    for (int col = 0; col < a.columns && col < b.columns; ++col) {
      const auto& x = a.At(row, col);
      const auto& y = b.At(row, col);
      if (SameLook(x, y)) continue;
      if (++shown > 8) return out + "...\n";
      out += "row " + std::to_string(row + 1) + " col " + std::to_string(col + 1) + ": U+" +
             std::to_string(static_cast<unsigned>(x.ch)) + " " + testsupport::Describe(x.fg) + "/" +
             testsupport::Describe(x.bg) + (x.blink ? " blink" : "") + (x.bold ? " bold" : "") + " against U+" +
             std::to_string(static_cast<unsigned>(y.ch)) + " " + testsupport::Describe(y.fg) + "/" +
             testsupport::Describe(y.bg) + (y.blink ? " blink" : "") + (y.bold ? " bold" : "") + "\n";
    }
  }
  return out;
}

std::string Rows(const TermScreen& screen) {
  std::string text;
  for (int row = 0; row < screen.rows; ++row) text += screen.RowText(row) + "\n";
  return text;
}

// Polls until the pane is the given screen, cell for cell and colour for colour.
bool WaitForScreen(TmuxSession& tmux, const TermScreen& wanted, std::chrono::milliseconds timeout = kPatience) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    if (SameScreen(tmux.CaptureCells(), wanted)) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(testsupport::kTmuxPollInterval);
  }
}

// Polls until the pane stops changing, and gives that screen.
TermScreen SettledScreen(TmuxSession& tmux) {
  TermScreen last = tmux.CaptureCells();
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(kSettle);
    TermScreen now = tmux.CaptureCells();
    if (SameScreen(now, last)) return now;
    last = std::move(now);
  }
  return last;
}

// Lines of a text article as the viewer counts them: one more than its CRs.
int TextLines(const reader::ContentsEntry& entry) {
  std::ifstream in(std::string(ZAVOVU_BIN_DIR) + "/ZAVOVU.EXE", std::ios::binary);
  const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  int lines = 1;
  for (std::int32_t at = entry.range_start; at < entry.range_end && at < static_cast<std::int32_t>(file.size()); ++at) {
    lines += file[static_cast<std::size_t>(at)] == '\r' || file[static_cast<std::size_t>(at)] == '\x0e';
  }
  return lines;
}

TEST(ArticlesInATerminal, PagesOpenFromTheirMenuScrollAndGiveTheMenuBack) {
  TmuxSession tmux({.command = {std::string(ZAVOVU_BIN_DIR) + "/reader"},
                    .directory = ZAVOVU_BIN_DIR,
                    .environment = {{"PC_DISPLAY", "terminal"}},
                    .columns = 80,
                    .rows = 25,
                    .in_shell = true});
  ASSERT_TRUE(tmux.ok()) << tmux.error();
  ASSERT_TRUE(tmux.RunInShell());
  if (!tmux.WaitForText("ARTICLES", kPatience)) {
    // A build without the terminal display refuses it at once with status 1.
    if (tmux.ShellExitStatus(1s) == 1) {
      GTEST_SKIP() << "the reader could not open a terminal display: " << tmux.Capture();
    }
    FAIL() << "no title board:\n" << tmux.Capture();
  }

  // Right once puts the cannon under ARTICLES; the shot opens its menu.
  ASSERT_TRUE(tmux.SendKeys({"Right", "Enter"}));
  ASSERT_TRUE(tmux.WaitForText(kNoshTitle, kPatience)) << tmux.Capture();
  const TermScreen menu = SettledScreen(tmux);

  // Item 3 is an ANSI page: it fills the screen until a key, here an
  // extended one, and then the menu is back as it was, item 3 lit.
  ASSERT_TRUE(tmux.SendKeys({"Down", "Down"}));
  ASSERT_TRUE(tmux.WaitUntil([&](const std::string&) { return !SameScreen(tmux.CaptureCells(), menu); }, kPatience));
  const TermScreen menu_on_3 = SettledScreen(tmux);
  ASSERT_TRUE(tmux.SendKeys({"Enter"}));
  ASSERT_TRUE(
      tmux.WaitUntil([](const std::string& text) { return text.find(kNoshTitle) == std::string::npos; }, kPatience))
      << tmux.Capture();
  SettledScreen(tmux);
  ASSERT_TRUE(tmux.SendKeys({"Right"}));
  EXPECT_TRUE(WaitForScreen(tmux, menu_on_3)) << "after the page:\n" << Differences(tmux.CaptureCells(), menu_on_3);

  ASSERT_TRUE(tmux.SendKeys({"Down"}));
  ASSERT_TRUE(
      tmux.WaitUntil([&](const std::string&) { return !SameScreen(tmux.CaptureCells(), menu_on_3); }, kPatience));
  const TermScreen menu_on_4 = SettledScreen(tmux);

  // Item 4 is a text page in the framed viewer, titled over its rule.
  ASSERT_TRUE(tmux.SendKeys({"Enter"}));
  ASSERT_TRUE(tmux.WaitUntil([](const std::string& text) { return text.find("▓▓") != std::string::npos; }, kPatience))
      << tmux.Capture();
  const TermScreen top = SettledScreen(tmux);
  EXPECT_NE(top.RowText(2).find(kNoshTitle), std::string::npos) << Rows(top);

  const auto* nosh = reader::FindContentsEntry(3, 4);
  if (TextLines(*nosh) > 16) {
    ASSERT_TRUE(tmux.SendKeys({"NPage", "Down", "End"}));
    ASSERT_TRUE(tmux.WaitUntil([&](const std::string&) { return !SameScreen(tmux.CaptureCells(), top); }, kPatience));
    ASSERT_TRUE(tmux.SendKeys({"Up", "PPage", "Home"}));
    EXPECT_TRUE(WaitForScreen(tmux, top)) << "Home brings the first page back:\n"
                                          << Differences(tmux.CaptureCells(), top);
  }

  ASSERT_TRUE(tmux.SendKeys({"Escape"}));
  EXPECT_TRUE(WaitForScreen(tmux, menu_on_4)) << "after the viewer:\n" << Differences(tmux.CaptureCells(), menu_on_4);

  // Up three times brings item 1 back: the menu is live, and its screen is
  // the one it opened with.
  ASSERT_TRUE(tmux.SendKeys({"Up", "Up", "Up"}));
  EXPECT_TRUE(WaitForScreen(tmux, menu)) << Differences(tmux.CaptureCells(), menu);

  // Esc closes the menu; the QUIT menu's Quit ends the magazine with 0.
  ASSERT_TRUE(tmux.SendKeys({"Escape"}));
  ASSERT_TRUE(
      tmux.WaitUntil([](const std::string& text) { return text.find(kNoshTitle) == std::string::npos; }, kPatience));
  ASSERT_TRUE(tmux.SendKeys({"Right", "Right", "Right", "Right", "Right", "Right", "Right", "Enter"}));
  ASSERT_TRUE(tmux.WaitForText("Quit", kPatience)) << tmux.Capture();
  ASSERT_TRUE(tmux.SendKeys({"Enter"}));
  EXPECT_EQ(tmux.ShellExitStatus(kPatience), 0) << tmux.Capture();
}

// The screen the magazine means to show after these keys: a headless run
// of the same keys, its final screen as a text snapshot, as tmux would
// hold it in 16 colours.
std::optional<TermScreen> ProgramScreen(const std::string& keys) {
  const std::string dump = ::testing::TempDir() + "zavovu-scroll-" + std::to_string(::getpid()) + ".txt";
  const std::string command = "cd '" + std::string(ZAVOVU_BIN_DIR) + "' && PC_DISPLAY=headless PC_KEYS='" + keys +
                              "' PC_SNAPSHOT='" + dump + "' ./reader >/dev/null 2>&1";
  if (std::system(command.c_str()) == -1) return std::nullopt;
  std::ifstream in(dump);
  std::stringstream text;
  text << in.rdbuf();
  std::remove(dump.c_str());
  const auto cells = platform::ParseTextSnapshot(text.str());
  if (!cells) return std::nullopt;
  TermScreen screen;
  screen.columns = 80;
  screen.rows = 25;
  for (int i = 0; i < 80 * 25; ++i) {
    const auto ch = static_cast<std::uint8_t>((*cells)[static_cast<std::size_t>(2 * i)]);
    const auto attr = static_cast<std::uint8_t>((*cells)[static_cast<std::size_t>(2 * i + 1)]);
    testsupport::TermCell cell;
    const bool blank = pc::IsBlankGlyph(ch);
    cell.ch = blank ? U' ' : pc::Cp437ToUnicode(ch);
    cell.fg =
        testsupport::TermColor::Indexed(pc::kAnsiColourSwap[pc::Foreground(attr) & 7] + (pc::Foreground(attr) & 8));
    cell.bg = testsupport::TermColor::Indexed(pc::kAnsiColourSwap[pc::Background(attr)]);
    cell.blink = !blank && pc::Blinks(attr);
    screen.cells.push_back(cell);
  }
  return screen;
}

// The viewer scrolled by every key it knows, in tmux: after each key the
// terminal must hold exactly the program's screen, the frame's columns and
// the thumb included, however the display chose to get it there (scrolling
// rows, rewriting cells).
TEST(ArticlesInATerminal, EveryScrollLeavesTheTerminalShowingTheProgramsScreen) {
  TmuxSession tmux({.command = {std::string(ZAVOVU_BIN_DIR) + "/reader"},
                    .directory = ZAVOVU_BIN_DIR,
                    .environment = {{"PC_DISPLAY", "terminal"}},
                    .columns = 80,
                    .rows = 25});
  ASSERT_TRUE(tmux.ok()) << tmux.error();
  if (!tmux.WaitForText("ARTICLES", kPatience)) GTEST_SKIP() << "no title board: " << tmux.Capture();
  // The cannon under ARTICLES, a shot, and item 1: the longest article.
  ASSERT_TRUE(tmux.SendKeys({"Right", "Enter"}));
  ASSERT_TRUE(tmux.WaitForText(kNoshTitle, kPatience)) << tmux.Capture();
  SettledScreen(tmux);
  ASSERT_TRUE(tmux.SendKeys({"Enter"}));
  ASSERT_TRUE(tmux.WaitForText("Zandervox Plan", kPatience)) << tmux.Capture();

  struct Key {
    const char* tmux_name;
    const char* script;
  };
  const Key down{"Down", "{Down}"}, up{"Up", "{Up}"}, page_down{"NPage", "{PgDn}"}, page_up{"PPage", "{PgUp}"},
      home{"Home", "{Home}"}, end{"End", "{End}"};
  const Key keys[] = {down,      down, down, up,  page_down, down,    page_down, up,        page_up,
                      up,        end,  up,   up,  down,      page_up, page_down, page_down, home,
                      page_down, up,   down, end, page_down, home,    up};
  std::string script = "{Right}{Enter}{Enter}";
  auto wanted = ProgramScreen(script);
  ASSERT_TRUE(wanted) << "no snapshot from the headless run";
  EXPECT_TRUE(WaitForScreen(tmux, *wanted)) << "the article opened:\n" << Differences(tmux.CaptureCells(), *wanted);
  int step = 0;
  for (const Key& key : keys) {
    ++step;
    script += key.script;
    wanted = ProgramScreen(script);
    ASSERT_TRUE(wanted) << "no snapshot from the headless run of " << script;
    ASSERT_TRUE(tmux.SendKeys({key.tmux_name}));
    ASSERT_TRUE(WaitForScreen(tmux, *wanted)) << "key " << step << " (" << key.tmux_name << "):\n"
                                              << Differences(tmux.CaptureCells(), *wanted) << Rows(tmux.CaptureCells());
  }
}

}  // namespace
