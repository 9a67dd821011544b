// The terminal display end to end: the probe program runs in a real
// terminal emulator (tmux) and what it shows, the key bytes it reads and
// the state it leaves the terminal in are read back from there.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <cstring>
#include <fstream>
#include <sstream>

#include "pc/cp437.h"
#include "pc/text_picture.h"
#include "tests/support/tmux_driver.h"

#ifndef ZAVOVU_PROBE
#define ZAVOVU_PROBE "terminal_probe"
#endif

namespace {

// A crash ends the program by its signal. Under AddressSanitizer the
// crash case tells the sanitizer to leave SIGSEGV alone, so the program's
// own handler gives the terminal back and the signal ends it as it would
// in a plain build (the sanitizer's report would only scribble over the
// screen this test reads).
constexpr int kCrashStatus = 128 + SIGSEGV;

using testsupport::Describe;
using testsupport::TermColor;
using testsupport::TermScreen;
using testsupport::TmuxOptions;
using testsupport::TmuxSession;

constexpr std::array<int, 8> kPcToAnsi = {0, 4, 2, 6, 1, 5, 3, 7};

TmuxOptions ProbeOptions(bool in_shell, const std::string& colorterm = "", int rows = 25) {
  TmuxOptions options;
  options.command = {ZAVOVU_PROBE};
  options.environment = {{"COLORTERM", colorterm}, {"PC_DISPLAY", "terminal"}};
  options.rows = rows;
  options.in_shell = in_shell;
  return options;
}

bool StartProbe(TmuxSession& tmux) {
  if (!tmux.ok()) return false;
  return tmux.WaitForText("READY");
}

// The hexadecimal key bytes the probe echoed, once it has counted n keys.
std::string EchoedKeys(TmuxSession& tmux, int n) {
  if (!tmux.WaitForText("KEYS " + std::to_string(n) + "\n")) return "timed out: " + tmux.Capture();
  const TermScreen screen = tmux.CaptureCells();
  std::string row = screen.RowText(7) + screen.RowText(8);
  while (!row.empty() && row.back() == ' ') row.pop_back();
  return row.substr(0, static_cast<std::size_t>(n) * 3 - 1);
}

TEST(TerminalDisplay, ShowsEveryCodeAsItsGlyphInItsColours) {
  struct Mode {
    const char* colorterm;
    bool truecolor;
  };
  for (const Mode mode : {Mode{"truecolor", true}, Mode{"", false}}) {
    TmuxSession tmux(ProbeOptions(false, mode.colorterm));
    ASSERT_TRUE(StartProbe(tmux)) << tmux.error() << tmux.Capture();
    const TermScreen screen = tmux.CaptureCells();
    for (int code = 0; code < 256; ++code) {
      const auto& cell = screen.At(code / 80, code % 80);
      const int fg = code % 16;
      const int bg = (code / 16) % 8;
      const std::string where =
          std::string(mode.truecolor ? "24-bit" : "16 colours") + ", code " + std::to_string(code);
      const bool blank = code == 0 || code == 32 || code == 255;
      if (blank) {
        EXPECT_TRUE(cell.ch == U' ' || cell.ch == U'\u00A0') << where;
      } else {
        EXPECT_EQ(static_cast<std::uint32_t>(cell.ch),
                  static_cast<std::uint32_t>(pc::Cp437ToUnicode(static_cast<std::uint8_t>(code))))
            << where;
      }
      const TermColor want_bg = mode.truecolor ? TermColor::Rgb(pc::kPcTextColors[static_cast<std::size_t>(bg)])
                                               : TermColor::Indexed(kPcToAnsi[static_cast<std::size_t>(bg)]);
      EXPECT_EQ(Describe(cell.bg), Describe(want_bg)) << where;
      if (!blank) {
        const TermColor want_fg =
            mode.truecolor ? TermColor::Rgb(pc::kPcTextColors[static_cast<std::size_t>(fg)])
                           : TermColor::Indexed(kPcToAnsi[static_cast<std::size_t>(fg % 8)] + (fg >= 8 ? 8 : 0));
        EXPECT_EQ(Describe(cell.fg), Describe(want_fg)) << where;
        EXPECT_EQ(cell.blink, code >= 240) << where;
        EXPECT_FALSE(cell.bold) << where;
      }
    }
    // The rest of the screen is the probe's, not leftovers.
    EXPECT_EQ(screen.RowText(5).substr(0, 5), "READY");
  }
}

TEST(TerminalDisplay, KeysArriveAsPcKeyBytes) {
  struct Case {
    const char* name;
    std::vector<std::string> keys;  // tmux key names
    std::string raw;                // or raw bytes
    std::string text;               // or literal text
    const char* echoed;
  };
  const Case cases[] = {
      {"arrows", {"Up", "Down", "Left", "Right"}, "", "", "00 48 00 50 00 4B 00 4D"},
      {"home end pages", {"Home", "End", "PPage", "NPage"}, "", "", "00 47 00 4F 00 49 00 51"},
      {"enter and letters", {"Enter", "a", "Z", "7"}, "", "", "0D 61 5A 37"},
      {"lone esc", {"Escape"}, "", "", "1B"},
      {"esc then up at once", {"Escape", "Up"}, "", "", "1B 00 48"},
      {"ctrl-right", {}, "\x1b[1;5C", "", "00 4D"},
      {"ss3 home", {}, "\x1bOH", "", "00 47"},
      {"rxvt end", {}, "\x1b[8~", "", "00 4F"},
      {"function keys through tmux", {"F1", "F10"}, "", "", "00 3B 00 44"},
      {"unknown sequence gives nothing",
       {},
       "\x1b[16~"
       "q",
       "",
       "71"},
      {"code page letters", {}, "", "\xc3\xa9\xe2\x96\x88", "82 DB"},
  };
  for (const Case& c : cases) {
    TmuxSession tmux(ProbeOptions(false));
    ASSERT_TRUE(StartProbe(tmux)) << tmux.error();
    int expected = static_cast<int>((std::strlen(c.echoed) + 1) / 3);
    if (!c.keys.empty()) {
      ASSERT_TRUE(tmux.SendKeys(c.keys)) << tmux.error();
    }
    if (!c.raw.empty()) {
      ASSERT_TRUE(tmux.SendBytes(c.raw));
    }
    if (!c.text.empty()) {
      ASSERT_TRUE(tmux.SendText(c.text));
    }
    EXPECT_EQ(EchoedKeys(tmux, expected), c.echoed) << c.name;
  }
}

TEST(TerminalDisplay, SmallTerminalShowsANoticeAndTheScreenComesBack) {
  TmuxSession tmux(ProbeOptions(false));
  ASSERT_TRUE(StartProbe(tmux)) << tmux.error();
  ASSERT_TRUE(tmux.Resize(60, 20));
  // The probe presents on its next poll; a key makes sure one comes.
  EXPECT_TRUE(tmux.WaitForText("at least 80 columns")) << tmux.Capture();
  EXPECT_EQ(tmux.Capture().find("READY"), std::string::npos);
  ASSERT_TRUE(tmux.Resize(80, 25));
  ASSERT_TRUE(tmux.WaitForText("READY")) << tmux.Capture();
  ASSERT_TRUE(tmux.SendKeys({"a"}));
  EXPECT_TRUE(tmux.WaitForText("KEYS 1\n")) << tmux.Capture();
  const TermScreen screen = tmux.CaptureCells();
  EXPECT_EQ(screen.RowText(5).substr(0, 5), "READY");
  EXPECT_EQ(screen.At(0, 1).ch, U'\u263A');
  EXPECT_EQ(tmux.Capture().find("at least"), std::string::npos);
  // Larger than needed: drawn at the top left, the rest left alone.
  ASSERT_TRUE(tmux.Resize(100, 30));
  ASSERT_TRUE(tmux.SendKeys({"b"}));
  EXPECT_TRUE(tmux.WaitForText("KEYS 2\n")) << tmux.Capture();
  EXPECT_EQ(tmux.CaptureCells().At(0, 1).ch, U'\u263A');
}

TEST(TerminalDisplay, PicturesShowAsHalfBlocksAndTextComesBack) {
  // In 24-bit colour, so each dot's colour can be read back exactly.
  TmuxSession tmux(ProbeOptions(false, "truecolor"));
  ASSERT_TRUE(StartProbe(tmux)) << tmux.error();
  ASSERT_TRUE(tmux.SendKeys({"p"}));
  ASSERT_TRUE(tmux.WaitForText("\u2580\u2580\u2580")) << tmux.Capture();
  TermScreen screen = tmux.CaptureCells();
  // 320x200 at 4:3 on 80x25 cells: 67 columns of 25 rows of two dots.
  EXPECT_EQ(Describe(screen.At(10, 5).fg), Describe(TermColor::Rgb(0xFF0000)));
  EXPECT_EQ(Describe(screen.At(10, 60).bg), Describe(TermColor::Rgb(0x0000FF)));
  EXPECT_NE(screen.At(24, 66).ch, U' ');
  EXPECT_EQ(screen.At(10, 70).ch, U' ');
  // A resize repaints the picture at the new size: 80 columns of 30 rows
  // on 100x30.
  ASSERT_TRUE(tmux.Resize(100, 30));
  ASSERT_TRUE(tmux.WaitUntil([](const std::string& s) {
    std::istringstream lines(s);
    std::string line;
    int rows = 0;
    while (std::getline(lines, line)) rows += line.find("\u2580") != std::string::npos;
    return rows == 30;
  })) << tmux.Capture();
  screen = tmux.CaptureCells();
  EXPECT_EQ(screen.At(29, 79).ch, U'\u2580');
  EXPECT_EQ(Describe(screen.At(29, 79).bg), Describe(TermColor::Rgb(0x0000FF)));
  EXPECT_EQ(screen.At(29, 80).ch, U' ');
  ASSERT_TRUE(tmux.SendKeys({"t"}));
  ASSERT_TRUE(tmux.WaitForText("READY")) << tmux.Capture();
  EXPECT_EQ(tmux.CaptureCells().At(0, 1).ch, U'\u263A');
}

// Every way out gives the terminal back: line discipline, echo, signals
// from keys, output processing; the last screen stays; the shell goes on
// below the 25 drawn rows.
TEST(TerminalDisplay, EveryWayOutGivesTheTerminalBack) {
  struct Case {
    const char* name;
    const char* key;     // a key to end it, or
    int signal_number;   // a signal to end it
    int status;          // as the shell reports it
    const char* report;  // text the program leaves below the screen
  };
  const Case cases[] = {
      {"normal end", "x", 0, 42, ""},
      {"early end with a report", "e", 0, 7, "probe stopped early"},
      {"Ctrl-C in the poll", "C-c", 0, 255, ""},
      {"SIGTERM", nullptr, SIGTERM, 128 + SIGTERM, ""},
      {"SIGHUP", nullptr, SIGHUP, 128 + SIGHUP, ""},
      {"SIGQUIT", nullptr, SIGQUIT, 128 + SIGQUIT, ""},
      // A shell abandons the rest of its command line when its job dies of
      // SIGINT, so there is no status to read; the modes are checked.
      {"SIGINT from outside", nullptr, SIGINT, -1, ""},
      {"a crash", nullptr, SIGSEGV, kCrashStatus, ""},
  };
  for (const Case& c : cases) {
    TmuxOptions options = ProbeOptions(true, "", 32);
    if (c.signal_number == SIGSEGV) options.environment.push_back({"ASAN_OPTIONS", "handle_segv=0"});
    TmuxSession tmux(options);
    ASSERT_TRUE(tmux.ok()) << tmux.error();
    ASSERT_TRUE(tmux.RunInShell());
    ASSERT_TRUE(tmux.WaitForText("READY")) << c.name << "\n" << tmux.Capture();
    if (c.key) {
      ASSERT_TRUE(tmux.SendKeys({c.key}));
    } else {
      ASSERT_TRUE(tmux.Signal(c.signal_number)) << c.name;
    }
    if (c.status >= 0) {
      EXPECT_EQ(tmux.ShellExitStatus(), c.status) << c.name << "\n" << tmux.Capture();
    } else {
      // Wait for the shell's prompt ("$ " or "# ", trimmed) on a line of its own.
      ASSERT_TRUE(tmux.WaitUntil([](const std::string& s) {
        return s.find("\n#\n") != std::string::npos || s.find("\n$\n") != std::string::npos;
      })) << c.name
          << "\n"
          << tmux.Capture();
    }
    const std::string after = tmux.Capture();
    if (c.status >= 0) {
      EXPECT_NE(after.find("READY"), std::string::npos) << c.name << ": last screen gone\n" << after;
    }
    // The shell's next output starts below the drawn rows.
    if (c.status >= 0) {
      EXPECT_GE(tmux.ExitMarkerRow(), 25) << c.name << "\n" << after;
    }
    if (*c.report) {
      EXPECT_NE(after.find(c.report), std::string::npos) << c.name << "\n" << after;
    }
    const auto modes = tmux.CheckTerminalModes();
    ASSERT_TRUE(modes) << c.name << "\n" << tmux.Capture();
    EXPECT_TRUE(modes->canonical && modes->echo && modes->signals && modes->output_processing) << c.name << "\n"
                                                                                               << modes->stty;
    // Auto-wrap is back on: a long line wraps instead of piling up at the
    // right edge.
    ASSERT_TRUE(tmux.SendText("clear; printf '%0100d\\n' 0 | tr 0 w; echo \"WRAP\"\"DONE\""));
    ASSERT_TRUE(tmux.SendKeys({"Enter"}));
    ASSERT_TRUE(tmux.WaitForText("WRAPDONE")) << c.name;
    EXPECT_NE(tmux.Capture().find("\n" + std::string(20, 'w') + "\n"), std::string::npos) << c.name << ": no wrap\n"
                                                                                          << tmux.Capture();
  }
}

TEST(TerminalDisplay, WithoutATerminalSaysSoAndExitsWithOne) {
  const std::string err_path = testing::TempDir() + "terminal_probe_err.txt";
  const std::string command = std::string("PC_DISPLAY= ") + ZAVOVU_PROBE + " </dev/null >/dev/null 2>" + err_path;
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  std::ifstream err(err_path);
  std::string text((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text,
            "terminal_probe: standard input and output must be a terminal (PC_DISPLAY=headless runs without one)\n");
}

TEST(TerminalDisplay, IdlePollingCostsAlmostNoProcessorTime) {
  TmuxSession tmux(ProbeOptions(false));
  ASSERT_TRUE(StartProbe(tmux)) << tmux.error();
  const auto pid = tmux.ForegroundPid();
  ASSERT_TRUE(pid);
  auto cpu_ticks = [&] {
    std::ifstream stat("/proc/" + std::to_string(*pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string skip;
    for (int i = 0; i < 11; ++i) fields >> skip;  // fields 3-13
    long user = 0, system = 0;
    fields >> user >> system;
    return user + system;
  };
  const long before = cpu_ticks();
  const auto start = std::chrono::steady_clock::now();
  std::this_thread::sleep_for(std::chrono::seconds(3));
  const long used = cpu_ticks() - before;
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const double share = static_cast<double>(used) / static_cast<double>(sysconf(_SC_CLK_TCK)) / seconds;
  EXPECT_LT(share, 0.02) << used << " ticks in " << seconds << " s";
  // And a key still takes effect at once.
  ASSERT_TRUE(tmux.SendKeys({"k"}));
  EXPECT_EQ(EchoedKeys(tmux, 1), "6B");
}

}  // namespace
