// The fault matrix in a real terminal: the reader binary runs in a shell in
// tmux, as a person would start it, and is signalled, resized, flooded with
// keys or given no terminal at all, in each of its loops. Afterwards the
// shell must have the terminal back in its normal modes.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <thread>

#include "tests/fault_matrix_fixture.h"
#include "tests/support/tmux_driver.h"

namespace faultmatrix {
namespace {

using namespace std::chrono_literals;
using testsupport::TmuxOptions;
using testsupport::TmuxSession;

constexpr auto kPatience = 30s;
// Rows below the magazine's 25 for the shell's own lines afterwards.
constexpr int kPaneRows = 32;

const std::string kNoshTitle(reader::FindContentsEntry(3, 4)->title);
const std::string kSecondTitle(reader::FindContentsEntry(3, 2)->title);
const std::string kTrack = "▓▓";
const std::string kSmallNotice = "at least 80 columns";

TmuxOptions ReaderInShell(const RunDir& dir, int columns = 80, int rows = kPaneRows) {
  TmuxOptions options;
  options.command = {kReader};
  options.directory = dir.path();
  options.environment = {{"PC_DISPLAY", "terminal"}};
  options.columns = columns;
  options.rows = rows;
  options.in_shell = true;
  return options;
}

bool Shows(TmuxSession& tmux, const std::string& text) { return tmux.Capture().find(text) != std::string::npos; }

// The loops a signal, a resize or a Ctrl-C can meet the magazine in.
enum class Place { kTitleLoop, kMenu, kPage, kDemolition };

const char* Name(Place place) {
  switch (place) {
    case Place::kTitleLoop:
      return "title loop";
    case Place::kMenu:
      return "menu";
    case Place::kPage:
      return "page";
    case Place::kDemolition:
      return "demolition";
  }
  return "?";
}

// Types the keys that bring the magazine from its start to the place, and
// waits until it is there. The demolition is the long one of the big light
// blue figure: the first shot up column 44 clears the cyan figure below it.
::testing::AssertionResult Reach(TmuxSession& tmux, Place place) {
  if (!tmux.WaitForText("ARTICLES", kPatience)) return ::testing::AssertionFailure() << "no board\n" << tmux.Capture();
  switch (place) {
    case Place::kTitleLoop:
      break;
    case Place::kMenu:
      tmux.SendKeys({"Right", "Enter"});
      if (!tmux.WaitForText(kNoshTitle, kPatience))
        return ::testing::AssertionFailure() << "no menu\n" << tmux.Capture();
      break;
    case Place::kPage:
      tmux.SendKeys({"Right", "Enter"});
      if (!tmux.WaitForText(kNoshTitle, kPatience))
        return ::testing::AssertionFailure() << "no menu\n" << tmux.Capture();
      tmux.SendKeys({"Down", "Down", "Down", "Enter"});
      if (!tmux.WaitForText(kTrack, kPatience)) return ::testing::AssertionFailure() << "no viewer\n" << tmux.Capture();
      break;
    case Place::kDemolition:
      tmux.SendKeys({"Right", "Enter"});
      if (!tmux.WaitForText(kNoshTitle, kPatience))
        return ::testing::AssertionFailure() << "no menu\n" << tmux.Capture();
      tmux.SendKeys({"Escape"});
      if (!tmux.WaitUntil([](const std::string& s) { return s.find(kNoshTitle) == std::string::npos; }, kPatience)) {
        return ::testing::AssertionFailure() << "the menu stayed\n" << tmux.Capture();
      }
      tmux.SendKeys({"Enter"});
      std::this_thread::sleep_for(150ms);
      if (Shows(tmux, kNoshTitle)) return ::testing::AssertionFailure() << "the demolition was over at once";
      break;
  }
  return ::testing::AssertionSuccess();
}

// The shell has the terminal back: normal modes, line wrap on, and its
// next lines below the magazine's last screen.
void ExpectTerminalGivenBack(TmuxSession& tmux, const std::string& name) {
  EXPECT_GE(tmux.ExitMarkerRow(), 25) << name << ": the shell's output is not below the screen\n" << tmux.Capture();
  const auto modes = tmux.CheckTerminalModes();
  ASSERT_TRUE(modes) << name << "\n" << tmux.Capture();
  EXPECT_TRUE(modes->canonical && modes->echo && modes->signals && modes->output_processing) << name << "\n"
                                                                                             << modes->stty;
  // A typed command echoes and runs, and a long line wraps.
  ASSERT_TRUE(tmux.SendText("clear"));
  ASSERT_TRUE(tmux.SendKeys({"Enter"}));
  ASSERT_TRUE(tmux.WaitUntil([](const std::string& s) { return s.find("ZVEXIT") == std::string::npos; }, kPatience));
  const std::string command = "printf '%0100d\\n' 0 | tr 0 w; echo \"TYPED\"\"OK\"";
  ASSERT_TRUE(tmux.SendText(command));
  ASSERT_TRUE(tmux.SendKeys({"Enter"}));
  ASSERT_TRUE(tmux.WaitForText("TYPEDOK", kPatience)) << name << "\n" << tmux.Capture();
  const std::string shown = tmux.Capture();
  EXPECT_NE(shown.find(command), std::string::npos) << name << ": the command was not echoed\n" << shown;
  EXPECT_NE(shown.find("\n" + std::string(20, 'w') + "\n"), std::string::npos) << name << ": no wrap\n" << shown;
}

// From the board: the QUIT menu's Quit. The cannon is at 37, or at 40
// after a shot into ARTICLES; quit_rights moves it under QUIT.
void Quit(TmuxSession& tmux, int quit_rights) {
  for (int i = 0; i < quit_rights; ++i) tmux.SendKeys({"Right"});
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitForText("Quit", kPatience)) << tmux.Capture();
  tmux.SendKeys({"Enter"});
}

TEST(FaultMatrixTerminal, SignalsEndEveryLoopAndGiveTheTerminalBack) {
  for (const int signal_number : {SIGTERM, SIGHUP, SIGQUIT}) {
    for (const Place place : {Place::kTitleLoop, Place::kMenu, Place::kPage, Place::kDemolition}) {
      const std::string name = std::string(strsignal(signal_number)) + " in the " + Name(place);
      RunDir dir;
      dir.Provide(DataFileKind::kWhole);
      TmuxSession tmux(ReaderInShell(dir));
      ASSERT_TRUE(tmux.ok()) << tmux.error();
      ASSERT_TRUE(tmux.RunInShell());
      ASSERT_TRUE(Reach(tmux, place)) << name;
      ASSERT_TRUE(tmux.Signal(signal_number)) << name;
      EXPECT_EQ(tmux.ShellExitStatus(kPatience), 128 + signal_number) << name << "\n" << tmux.Capture();
      ExpectTerminalGivenBack(tmux, name);
    }
  }
}

TEST(FaultMatrixTerminal, CtrlCEndsThePollingLoopsWith255AndIsIgnoredInAMenu) {
  struct Case {
    Place place;
    std::optional<int> status;  // nothing: the program goes on
  };
  const Case cases[] = {{Place::kTitleLoop, 255}, {Place::kMenu, std::nullopt}, {Place::kPage, 255}};
  for (const Case& c : cases) {
    const std::string name = std::string("Ctrl-C in the ") + Name(c.place);
    RunDir dir;
    dir.Provide(DataFileKind::kWhole);
    TmuxSession tmux(ReaderInShell(dir));
    ASSERT_TRUE(tmux.ok()) << tmux.error();
    ASSERT_TRUE(tmux.RunInShell());
    ASSERT_TRUE(Reach(tmux, c.place)) << name;
    ASSERT_TRUE(tmux.SendKeys({"C-c"}));
    if (!c.status) {
      // Still the menu: Down and Enter open the second article.
      ASSERT_TRUE(tmux.SendKeys({"Down", "Enter"}));
      ASSERT_TRUE(tmux.WaitForText(kTrack, kPatience)) << name << "\n" << tmux.Capture();
      EXPECT_TRUE(Shows(tmux, kSecondTitle)) << name << "\n" << tmux.Capture();
      tmux.SendKeys({"Escape", "Escape"});
      ASSERT_TRUE(
          tmux.WaitUntil([](const std::string& s) { return s.find(kSecondTitle) == std::string::npos; }, kPatience));
      Quit(tmux, 7);
    }
    EXPECT_EQ(tmux.ShellExitStatus(kPatience), c.status.value_or(0)) << name << "\n" << tmux.Capture();
    ExpectTerminalGivenBack(tmux, name);
  }
}

TEST(FaultMatrixTerminal, ATerminalTooSmallShowsANoticeUntilItIsBigEnough) {
  // Small from the start, and made small in a menu, a page and a demolition;
  // each time the screen comes back whole and the magazine goes on.
  for (const Place place : {Place::kTitleLoop, Place::kMenu, Place::kPage, Place::kDemolition}) {
    const bool at_start = place == Place::kTitleLoop;
    const std::string name = at_start ? std::string("small at start") : std::string("resized in the ") + Name(place);
    RunDir dir;
    dir.Provide(DataFileKind::kWhole);
    TmuxSession tmux(ReaderInShell(dir, at_start ? 60 : 80, at_start ? 20 : kPaneRows));
    ASSERT_TRUE(tmux.ok()) << tmux.error();
    ASSERT_TRUE(tmux.RunInShell());
    if (at_start) {
      ASSERT_TRUE(tmux.WaitForText(kSmallNotice, kPatience)) << name << "\n" << tmux.Capture();
      ASSERT_TRUE(tmux.Resize(80, kPaneRows));
    } else {
      ASSERT_TRUE(Reach(tmux, place)) << name;
      ASSERT_TRUE(tmux.Resize(70, 20));
      ASSERT_TRUE(tmux.WaitForText(kSmallNotice, kPatience)) << name << "\n" << tmux.Capture();
      ASSERT_TRUE(tmux.Resize(80, kPaneRows));
    }
    int rights = 8;
    switch (place) {
      case Place::kTitleLoop:
        EXPECT_TRUE(tmux.WaitForText("ARTICLES", kPatience)) << name << ": the board did not come back";
        break;
      case Place::kMenu:
        EXPECT_TRUE(tmux.WaitForText(kNoshTitle, kPatience)) << name << ": the menu did not come back";
        tmux.SendKeys({"Escape"});
        rights = 7;
        break;
      case Place::kPage:
        EXPECT_TRUE(tmux.WaitForText(kTrack, kPatience)) << name << ": the viewer did not come back";
        tmux.SendKeys({"Escape", "Escape"});
        rights = 7;
        break;
      case Place::kDemolition:
        // The shot ends in the ARTICLES menu once the figure is gone.
        EXPECT_TRUE(tmux.WaitForText(kNoshTitle, kPatience)) << name << ": no menu after the demolition";
        tmux.SendKeys({"Escape"});
        rights = 7;
        break;
    }
    ASSERT_TRUE(
        tmux.WaitUntil([](const std::string& s) { return s.find(kNoshTitle) == std::string::npos; }, kPatience));
    Quit(tmux, rights);
    EXPECT_EQ(tmux.ShellExitStatus(kPatience), 0) << name << "\n" << tmux.Capture();
    ExpectTerminalGivenBack(tmux, name);
  }
}

TEST(FaultMatrixTerminal, AFloodOfKeysAndKeysDuringAShotAreAllTakenInOrder) {
  RunDir dir;
  dir.Provide(DataFileKind::kWhole);
  TmuxSession tmux(ReaderInShell(dir));
  ASSERT_TRUE(tmux.ok()) << tmux.error();
  ASSERT_TRUE(tmux.RunInShell());
  ASSERT_TRUE(Reach(tmux, Place::kTitleLoop));

  // Keys typed while the shot flies and the figure falls wait their turn:
  // the menu that opens takes them and shows the fourth article.
  ASSERT_TRUE(tmux.SendKeys({"Right", "Enter", "Down", "Down", "Down", "Enter"}));
  ASSERT_TRUE(tmux.WaitForText(kTrack, kPatience)) << tmux.Capture();
  EXPECT_TRUE(Shows(tmux, kNoshTitle)) << tmux.Capture();
  ASSERT_TRUE(tmux.SendKeys({"Escape", "Escape", "Left"}));

  // Thousands of keys at once, arrows as escape sequences split wherever the
  // reads fall: the cannon must end where it started for Quit to be reached.
  std::string flood;
  for (int i = 0; i < 1500; ++i) flood += "\x1b[D\x1b[C";
  for (int i = 0; i < 1000; ++i) flood += "x";
  for (int i = 0; i < 500; ++i) flood += "\x1bOA\x1b[6~";
  for (std::size_t at = 0; at < flood.size(); at += 2000) ASSERT_TRUE(tmux.SendBytes(flood.substr(at, 2000)));
  Quit(tmux, 8);
  EXPECT_EQ(tmux.ShellExitStatus(std::chrono::milliseconds(120s)), 0) << tmux.Capture();
  ExpectTerminalGivenBack(tmux, "after the flood");
}

TEST(FaultMatrixTerminal, ADataFileFaultLeavesItsReportBelowTheScreenOnAUsableTerminal) {
  const auto& ansi_page = *reader::FindContentsEntry(3, 3);
  struct Case {
    const char* name;
    DataFileKind kind;
    std::size_t length;
    bool open_the_page;  // the ANSI page, ARTICLES item 3
    int code;
  };
  const Case cases[] = {
      {"missing", DataFileKind::kMissing, 0, false, 2},
      {"a directory", DataFileKind::kDirectory, 0, false, 5},
      {"shorter than an ANSI page", DataFileKind::kCutShort, static_cast<std::size_t>(ansi_page.range_end), true, 100},
  };
  for (const Case& c : cases) {
    RunDir dir;
    dir.Provide(c.kind, c.length);
    TmuxSession tmux(ReaderInShell(dir));
    ASSERT_TRUE(tmux.ok()) << tmux.error();
    ASSERT_TRUE(tmux.RunInShell());
    ASSERT_TRUE(tmux.WaitForText("ARTICLES", kPatience)) << c.name << "\n" << tmux.Capture();
    if (c.open_the_page) {
      ASSERT_TRUE(Reach(tmux, Place::kMenu)) << c.name;
      ASSERT_TRUE(tmux.SendKeys({"Down", "Down", "Enter"}));
    }
    EXPECT_EQ(tmux.ShellExitStatus(kPatience), c.code) << c.name << "\n" << tmux.Capture();
    char report[32];
    std::snprintf(report, sizeof report, "Runtime error %03d at ", c.code);
    EXPECT_TRUE(Shows(tmux, report)) << c.name << "\n" << tmux.Capture();
    ExpectTerminalGivenBack(tmux, c.name);
  }
}

TEST(FaultMatrixTerminal, PicshowEndedBySignalsOrWithoutATerminalGivesItBack) {
  const std::string picshow = kBinDir + "/picshow";
  for (const int signal_number : {SIGTERM, SIGHUP, SIGQUIT}) {
    const std::string name = std::string("picshow, ") + strsignal(signal_number) + " while the picture shows";
    RunDir dir;
    TmuxOptions options = ReaderInShell(dir);
    options.command = {picshow};
    TmuxSession tmux(options);
    ASSERT_TRUE(tmux.ok()) << tmux.error();
    ASSERT_TRUE(tmux.RunInShell());
    // The picture is drawn in half blocks; wait until some are there.
    ASSERT_TRUE(tmux.WaitUntil(
        [](const std::string& s) { return s.find("▀") != std::string::npos || s.find("▄") != std::string::npos; },
        kPatience))
        << name << "\n"
        << tmux.Capture();
    ASSERT_TRUE(tmux.Signal(signal_number)) << name;
    EXPECT_EQ(tmux.ShellExitStatus(kPatience), 128 + signal_number) << name << "\n" << tmux.Capture();
    const auto modes = tmux.CheckTerminalModes();
    ASSERT_TRUE(modes) << name;
    EXPECT_TRUE(modes->canonical && modes->echo && modes->signals && modes->output_processing) << modes->stty;
  }
  RunDir dir;
  const std::string command = "cd '" + dir.path() + "' && DISPLAY= WAYLAND_DISPLAY= PC_DISPLAY= '" + picshow +
                              "' </dev/null >out.txt 2>err.txt";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  const std::string err = ReadAll(dir.path() + "/err.txt");
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_EQ(ReadAll(dir.path() + "/out.txt"), "");
}

TEST(FaultMatrixTerminal, WithoutATerminalItSaysSoInOneLineAndExitsWithOne) {
  RunDir dir;
  dir.Provide(DataFileKind::kWhole);
  struct Case {
    const char* name;
    const char* redirect;
  };
  const Case cases[] = {
      {"output to a file", " </dev/null >out.txt 2>err.txt"},
      {"input from a file", " <ZAVOVU.EXE >out.txt 2>err.txt"},
  };
  for (const Case& c : cases) {
    const std::string command = "cd '" + dir.path() + "' && PC_DISPLAY= '" + kReader + "'" + c.redirect;
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << c.name;
    EXPECT_EQ(WEXITSTATUS(status), 1) << c.name;
    const std::string err = ReadAll(dir.path() + "/err.txt");
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << c.name << ": " << err;
    EXPECT_NE(err.find("terminal"), std::string::npos) << c.name << ": " << err;
    EXPECT_EQ(ReadAll(dir.path() + "/out.txt"), "") << c.name << ": nothing of the screen goes to the file";
  }
  // The same from a terminal whose output was sent elsewhere: the shell's
  // terminal is left as it was.
  TmuxOptions options = ReaderInShell(dir);
  options.command = {"sh", "-c", "PC_DISPLAY= '" + kReader + "' >out.txt"};
  TmuxSession tmux(options);
  ASSERT_TRUE(tmux.ok()) << tmux.error();
  ASSERT_TRUE(tmux.RunInShell());
  EXPECT_EQ(tmux.ShellExitStatus(kPatience), 1) << tmux.Capture();
  EXPECT_TRUE(Shows(tmux, "terminal")) << tmux.Capture();
  const auto modes = tmux.CheckTerminalModes();
  ASSERT_TRUE(modes);
  EXPECT_TRUE(modes->canonical && modes->echo && modes->signals && modes->output_processing) << modes->stty;
}

}  // namespace
}  // namespace faultmatrix
