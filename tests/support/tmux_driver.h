// Drives a program end to end through a real terminal emulator: tmux.
//
// A TmuxSession starts a detached tmux server on a socket of its own
// (tmux -L <unique name>, no user configuration, no status line), with one
// window of a given size running a command in a given directory with given
// environment variables. The test then types keys, captures the pane as
// text or as cells with their colours, resizes the window, signals the
// program, waits for text or for the program's end, and reads its exit
// status. The server is killed when the session object goes away.
//
// Two ways to run the program:
//  - Direct (TmuxOptions::in_shell false): the pane runs the command itself
//    and stays open when it ends (remain-on-exit), so ExitStatus() reads
//    the status tmux recorded (#{pane_dead_status} / #{pane_dead_signal}).
//  - In a shell (in_shell true): the pane runs an interactive sh and the
//    command is typed into it followed by a marker echo, so ShellExitStatus()
//    reads "$?" as the shell saw it, and CheckTerminalModes() can then ask
//    the shell's `stty -a` whether the program gave the terminal back in
//    its normal modes.
//
// Every wait polls with a generous limit: tests run on slow, loaded hosts.
//
// Example:
//   TmuxSession tmux({.command = {bin, "--probe"}, .environment = {{"COLORTERM", "truecolor"}}});
//   ASSERT_TRUE(tmux.ok()) << tmux.error();
//   ASSERT_TRUE(tmux.WaitForText("READY"));
//   tmux.SendKeys({"Up", "Escape"});
//   auto screen = tmux.CaptureCells();
//   EXPECT_EQ(screen.At(0, 0).ch, U'☺');
#pragma once

#include <chrono>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace testsupport {

using namespace std::chrono_literals;

inline constexpr std::chrono::milliseconds kTmuxPollInterval{20};
inline constexpr std::chrono::milliseconds kTmuxDefaultTimeout{15000};

struct TmuxOptions {
  // The program and its arguments (direct), or the words of the command
  // line typed into the shell (in_shell: each word is quoted for sh).
  std::vector<std::string> command{};
  std::string directory{};  // empty: the current directory
  std::vector<std::pair<std::string, std::string>> environment{};
  int columns = 80;
  int rows = 25;
  bool in_shell = false;
};

// A colour as the emulator holds it: the terminal's default, one of its
// 256 palette entries (0-15 are the 16 ANSI colours, 8-15 the bright ones
// that SGR 90-97 and 100-107 select), or 24-bit RGB.
struct TermColor {
  enum class Kind { kDefault, kIndexed, kRgb };
  Kind kind = Kind::kDefault;
  int index = 0;
  std::uint32_t rgb = 0;  // 0xRRGGBB

  static TermColor Default() { return {}; }
  static TermColor Indexed(int i) { return {Kind::kIndexed, i, 0}; }
  static TermColor Rgb(std::uint32_t value) { return {Kind::kRgb, 0, value}; }
  bool operator==(const TermColor&) const = default;
};

std::string Describe(const TermColor& color);

struct TermCell {
  char32_t ch = U' ';
  TermColor fg;
  TermColor bg;
  bool bold = false;
  bool blink = false;
  bool reverse = false;
};

// A captured pane as rows of cells; rows and columns count from 0. Cells
// past what tmux sent (it trims trailing blanks) are blanks in default
// colours.
struct TermScreen {
  int columns = 0;
  int rows = 0;
  std::vector<TermCell> cells;

  const TermCell& At(int row, int column) const { return cells[static_cast<std::size_t>(row * columns + column)]; }
  // The characters of one row as UTF-8, trailing blanks kept.
  std::string RowText(int row) const;
};

// Decodes `tmux capture-pane -p -e` output (text with SGR sequences, one
// line per row) into cells. SGR state carries over from row to row.
TermScreen DecodeCapture(std::string_view captured, int columns, int rows);

// What `stty -a` said after the program ended.
struct TerminalModes {
  bool canonical = false;          // icanon
  bool echo = false;               // echo
  bool signals = false;            // isig
  bool output_processing = false;  // opost (and onlcr for newlines)
  std::string stty;                // the whole output, for failure messages
};

class TmuxSession {
 public:
  explicit TmuxSession(TmuxOptions options);
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  const std::string& socket_name() const { return socket_; }
  // The pane, as tmux commands name it with -t.
  const std::string& target() const { return target_; }

  // tmux key names ("Up", "Escape", "Enter", "C-c", "NPage"), one per key.
  bool SendKeys(std::initializer_list<std::string_view> names);
  bool SendKeys(const std::vector<std::string>& names);
  // Literal text, typed as UTF-8 characters.
  bool SendText(std::string_view text);
  // Raw bytes, exactly as given (for escape sequences tmux has no name for).
  bool SendBytes(std::string_view bytes);

  // The pane as plain text: one line per row, trailing blanks trimmed.
  std::string Capture();
  // The pane with SGR escapes (capture-pane -e), and decoded into cells.
  std::string CaptureEscapes();
  TermScreen CaptureCells();

  // Polls until the pane shows the text (anywhere), or the timeout ends.
  bool WaitForText(std::string_view text, std::chrono::milliseconds timeout = kTmuxDefaultTimeout);
  // Polls until a predicate on the plain capture holds.
  template <typename Pred>
  bool WaitUntil(Pred pred, std::chrono::milliseconds timeout = kTmuxDefaultTimeout);

  // Direct mode: polls until the program has ended (the pane is dead).
  bool WaitForExit(std::chrono::milliseconds timeout = kTmuxDefaultTimeout);
  // Direct mode, after WaitForExit: the exit status, or nothing when it was
  // ended by a signal (then ExitSignal() holds its number).
  std::optional<int> ExitStatus();
  std::optional<int> ExitSignal();

  // Shell mode: types the command line and a marker echo into the shell.
  bool RunInShell();
  // Shell mode: polls for the marker and returns the "$?" it printed
  // (128 + n for a program killed by signal n).
  std::optional<int> ShellExitStatus(std::chrono::milliseconds timeout = kTmuxDefaultTimeout);
  // Shell mode: the 0-based row of the pane on which the shell printed the
  // program's exit marker, or -1 when it is not on the screen. A program
  // that gave the terminal back properly leaves it below its drawn rows.
  int ExitMarkerRow();
  // Shell mode, after the program ended: clears the screen, runs stty -a
  // in the shell and reads the modes back.
  std::optional<TerminalModes> CheckTerminalModes(std::chrono::milliseconds timeout = kTmuxDefaultTimeout);

  bool Resize(int columns, int rows);
  // The process in the pane's foreground (the program, also when it runs
  // under the shell), or nothing when there is none.
  std::optional<int> ForegroundPid();
  // Sends a signal to the program in the foreground.
  bool Signal(int signal_number);

  // Runs one tmux command against this session's server; returns its
  // standard output, or nothing when it failed.
  std::optional<std::string> Tmux(const std::vector<std::string>& arguments);

 private:
  std::string Format(const std::string& format);

  TmuxOptions options_;
  std::string socket_;
  std::string socket_path_;  // the file tmux leaves behind, removed at the end
  std::string target_;
  std::string marker_;
  std::string error_;
};

template <typename Pred>
bool TmuxSession::WaitUntil(Pred pred, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    if (pred(Capture())) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(kTmuxPollInterval);
  }
}

}  // namespace testsupport
