/*
 * Runs a command in a tmux pane on a private server and lets a test type into it, read its screen
 * and learn how it ended. The session talks to tmux through Tmux(), which starts a client process
 * with RunCommand and keeps the message of a failure in error_. Screens come back as plain text,
 * or as coloured cells once DecodeCapture has turned the escape sequences into a grid. Without
 * in_shell the command is the pane's own process, and WaitForExit has to succeed before ExitStatus
 * or ExitSignal can tell the result. With in_shell the pane holds sh, RunInShell types the
 * command, and ShellExitStatus reads the status off the screen.
 */
#include "tests/support/tmux_driver.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <fstream>
#include <sstream>

#include "pc/cp437.h"

extern char** environ;

namespace testsupport {
namespace {

// A session name inside the private server; the socket makes it unique.
constexpr const char* kSessionName = "zv";
// Printed by the shell after the program: "ZVEXIT=<status>". The typed
// command line spells it with a quote in the middle, so the echo of the
// typing never matches.
constexpr std::string_view kExitMarker = "ZVEXIT=";
// Ends the stty report in CheckTerminalModes, which types it split by quotes for the same reason
// as kExitMarker.
constexpr std::string_view kModesMarker = "ZVMODES";

// status is the exit code, 128 plus the signal number after a signal, or -1 when no program was
// started.
struct CommandResult {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs a program with arguments (no shell), collecting both outputs.
CommandResult RunCommand(const std::vector<std::string>& argv) {
  CommandResult result;
  int out_pipe[2];
  int err_pipe[2];
  // Close-on-exec keeps the original pipe ends out of the child; only the copies made by dup2
  // survive. A long-lived child holding a spare write end would keep the read loop below from
  // seeing end of file.
  if (::pipe2(out_pipe, O_CLOEXEC) != 0) return result;
  if (::pipe2(err_pipe, O_CLOEXEC) != 0) {
    ::close(out_pipe[0]);
    ::close(out_pipe[1]);
    return result;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out_pipe[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, err_pipe[1], STDERR_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);

  // tmux refuses to nest when it sees TMUX; the tests may run inside one.
  std::vector<std::string> env_strings;
  for (char** e = environ; *e; ++e) {
    if (std::strncmp(*e, "TMUX=", 5) == 0 || std::strncmp(*e, "TMUX_PANE=", 10) == 0) continue;
    env_strings.emplace_back(*e);
  }
  // Pointers are taken only once env_strings is complete, since a growing vector would move its
  // strings. posix_spawnp needs the closing null, here and in argp.
  std::vector<char*> envp;
  for (auto& s : env_strings) envp.push_back(s.data());
  envp.push_back(nullptr);
  std::vector<std::string> args = argv;
  std::vector<char*> argp;
  for (auto& a : args) argp.push_back(a.data());
  argp.push_back(nullptr);

  pid_t pid = -1;
  const int spawned = posix_spawnp(&pid, argp[0], &actions, nullptr, argp.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  ::close(out_pipe[1]);
  ::close(err_pipe[1]);
  if (spawned != 0) {
    ::close(out_pipe[0]);
    ::close(err_pipe[0]);
    // posix_spawnp returns the error number itself, so errno is not consulted.
    result.err = std::string("cannot start ") + argv[0] + ": " + std::strerror(spawned);
    return result;
  }
  // Both pipes are drained together, because a child blocked on a full stderr pipe would never
  // finish the stdout being read. The parent's write ends are closed by now, so a read of 0 means
  // that no writer is left.
  pollfd fds[2] = {{out_pipe[0], POLLIN, 0}, {err_pipe[0], POLLIN, 0}};
  int open_fds = 2;
  char buffer[4096];
  while (open_fds > 0) {
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (int i = 0; i < 2; ++i) {
      // revents can hold a hang-up that was not asked for; it leads to a read too, which takes any
      // remaining bytes before it returns 0.
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        (i == 0 ? result.out : result.err).append(buffer, static_cast<std::size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        ::close(fds[i].fd);
        // poll skips a negative descriptor and reports no events for it, so the other pipe can go
        // on alone.
        fds[i].fd = -1;
        --open_fds;
      }
    }
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // The shell's convention for signals: a child killed by signal 9 gives 137.
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

// Inside single quotes the shell takes everything literally except the quote itself, so each one
// closes the string, adds an escaped quote and opens it again: it's becomes 'it'\''s'. An empty
// word becomes '' and remains an argument.
std::string QuoteForShell(const std::string& word) {
  std::string quoted = "'";
  for (char c : word) {
    if (c == '\'') {
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

std::string JoinQuoted(const std::vector<std::string>& words) {
  std::string line;
  for (const auto& w : words) {
    if (!line.empty()) line += ' ';
    line += QuoteForShell(w);
  }
  return line;
}

// The process id keeps test programs running side by side apart, the counter the sessions within
// one; it is atomic so that threads cannot draw the same number.
std::string UniqueSocketName() {
  static std::atomic<int> counter{0};
  return "zavovu-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

// One UTF-8 character at pos; a stray byte stands for itself.
char32_t NextChar(std::string_view text, std::size_t& pos) {
  if (const auto c = pc::DecodeUtf8(text, pos)) return *c;
  // Moving on by one byte guarantees progress for the loop in DecodeCapture.
  return static_cast<unsigned char>(text[pos++]);
}

// Applies one SGR sequence to the pen from left to right, so a later parameter overrides an
// earlier one; 0;1;31 clears the pen, then sets bold and foreground colour 1. An empty list is a
// reset, and codes not listed here change nothing.
void ApplySgr(const std::vector<int>& params, TermCell& pen) {
  if (params.empty()) {
    pen = TermCell{};
    return;
  }
  for (std::size_t i = 0; i < params.size(); ++i) {
    const int p = params[i];
    // Reads the operands of 38 and 48 and moves i past them, or they would be taken for codes of
    // their own. 38;5;196 sets index 196 and skips two; 38;2;255;128;0 sets 0xFF8000 and skips
    // four. When operands are lacking, target stays as it was.
    auto extended = [&](TermColor& target) {
      if (i + 2 < params.size() && params[i + 1] == 5) {
        target = TermColor::Indexed(params[i + 2]);
        i += 2;
      } else if (i + 4 < params.size() && params[i + 1] == 2) {
        target =
            TermColor::Rgb(static_cast<std::uint32_t>((params[i + 2] << 16) | (params[i + 3] << 8) | params[i + 4]));
        i += 4;
      }
    };
    if (p == 0) {
      const TermCell blank;
      pen.fg = blank.fg;
      pen.bg = blank.bg;
      pen.bold = pen.blink = pen.reverse = false;
    } else if (p == 1) {
      pen.bold = true;
    } else if (p == 5 || p == 6) {
      pen.blink = true;
    } else if (p == 7) {
      pen.reverse = true;
    } else if (p == 22) {
      pen.bold = false;
    } else if (p == 25) {
      pen.blink = false;
    } else if (p == 27) {
      pen.reverse = false;
    } else if (p >= 30 && p <= 37) {
      pen.fg = TermColor::Indexed(p - 30);
    } else if (p == 38) {
      extended(pen.fg);
    } else if (p == 39) {
      pen.fg = TermColor::Default();
    } else if (p >= 40 && p <= 47) {
      pen.bg = TermColor::Indexed(p - 40);
    } else if (p == 48) {
      extended(pen.bg);
    } else if (p == 49) {
      pen.bg = TermColor::Default();
    } else if (p >= 90 && p <= 97) {
      // The bright colours follow the eight plain ones: 91 becomes index 9.
      pen.fg = TermColor::Indexed(p - 90 + 8);
    } else if (p >= 100 && p <= 107) {
      pen.bg = TermColor::Indexed(p - 100 + 8);
    }
  }
}

}  // namespace

std::string Describe(const TermColor& color) {
  char text[32];
  switch (color.kind) {
    case TermColor::Kind::kDefault:
      return "default";
    case TermColor::Kind::kIndexed:
      return "colour " + std::to_string(color.index);
    case TermColor::Kind::kRgb:
      std::snprintf(text, sizeof text, "#%06X", color.rgb);
      return text;
  }
  return "?";
}

// Blank cells at the end of the row are included. The result is UTF-8, so a byte offset equals a
// column number only while the text before it is ASCII.
std::string TermScreen::RowText(int row) const {
  std::string text;
  for (int c = 0; c < columns; ++c) text += pc::EncodeUtf8(At(row, c).ch);
  return text;
}

// Lays the capture out on a grid stored row by row. The pen carries over from one line to the
// next, cells the text does not reach keep the default TermCell, and rows beyond the grid are
// ignored. Each decoded character takes one column.
TermScreen DecodeCapture(std::string_view captured, int columns, int rows) {
  TermScreen screen;
  screen.columns = columns;
  screen.rows = rows;
  screen.cells.assign(static_cast<std::size_t>(columns * rows), TermCell{});
  TermCell pen;
  int row = 0;
  int column = 0;
  std::size_t pos = 0;
  while (pos < captured.size() && row < rows) {
    const char byte = captured[pos];
    if (byte == '\n') {
      ++row;
      column = 0;
      ++pos;
      continue;
    }
    if (byte == '\x1b') {
      // CSI ... final; only SGR (final m) changes the pen.
      if (pos + 1 < captured.size() && captured[pos + 1] == '[') {
        // Looks for the final byte, 0x40 to 0x7E, which ends the sequence whatever its kind. If
        // the capture breaks off first, end stops at its size and the outer loop finishes.
        std::size_t end = pos + 2;
        while (end < captured.size() && !(captured[end] >= 0x40 && captured[end] <= 0x7E)) ++end;
        if (end < captured.size() && captured[end] == 'm') {
          std::vector<int> params;
          int value = 0;
          // Tells a sequence without parameters, which gives an empty list, from one with an
          // explicit 0. An empty field between separators counts as 0.
          bool any = false;
          for (std::size_t i = pos + 2; i < end; ++i) {
            if (captured[i] == ';' || captured[i] == ':') {
              params.push_back(value);
              value = 0;
              any = true;
            } else if (captured[i] >= '0' && captured[i] <= '9') {
              value = value * 10 + (captured[i] - '0');
              any = true;
            }
          }
          if (any) params.push_back(value);
          ApplySgr(params, pen);
        }
        pos = end + 1;
      } else {
        pos += 2;
      }
      continue;
    }
    const char32_t ch = NextChar(captured, pos);
    // Characters past the right edge are dropped, not wrapped; column still grows until the next
    // newline.
    if (column < columns) {
      TermCell& cell = screen.cells[static_cast<std::size_t>(row * columns + column)];
      // The pen overwrites the whole cell, so the character has to be set after it.
      cell = pen;
      cell.ch = ch;
    }
    ++column;
  }
  return screen;
}

TmuxSession::TmuxSession(TmuxOptions options) : options_(std::move(options)), socket_(UniqueSocketName()) {
  target_ = std::string(kSessionName) + ":0.0";
  if (options_.command.empty()) {
    error_ = "no command given";
    return;
  }
  // One tmux call carries the whole sequence, so the options are in force before the pane exists.
  // The status line would take a row from the pane, and without remain-on-exit the pane would
  // vanish with its last screen and exit status. The ";" words separate tmux commands; no shell
  // sees them.
  std::vector<std::string> args = {"start-server",
                                   ";",
                                   "set-option",
                                   "-g",
                                   "status",
                                   "off",
                                   ";",
                                   "set-option",
                                   "-g",
                                   "remain-on-exit",
                                   "on",
                                   ";",
                                   "set-option",
                                   "-g",
                                   "history-limit",
                                   "0",
                                   ";",
                                   "new-session",
                                   "-d",
                                   "-s",
                                   kSessionName,
                                   "-x",
                                   std::to_string(options_.columns),
                                   "-y",
                                   std::to_string(options_.rows)};
  if (!options_.directory.empty()) {
    args.push_back("-c");
    args.push_back(options_.directory);
  }
  // No start-up file, so the shell's output is known.
  std::vector<std::pair<std::string, std::string>> environment = {{"LANG", "C.UTF-8"}, {"ENV", ""}};
  // The caller's variables come after the defaults, so that a caller's LANG replaces the one
  // above.
  environment.insert(environment.end(), options_.environment.begin(), options_.environment.end());
  for (const auto& [name, value] : environment) {
    args.push_back("-e");
    args.push_back(name + "=" + value);
  }
  // One shell word: exec, so the pane's first process is the program (or
  // the shell) itself.
  args.push_back(options_.in_shell ? "exec sh" : "exec " + JoinQuoted(options_.command));
  if (!Tmux(args)) return;
  // Asked now because the destructor needs the path after the server is gone.
  socket_path_ = Format("#{socket_path}");
  // The window keeps the size given even with no client attached.
  Tmux({"set-option", "-w", "-t", kSessionName, "window-size", "manual"});
  // Any prompt will do ("$ ", or "# " for root, whatever PS1 said).
  if (options_.in_shell &&
      !WaitUntil([](const std::string& screen) { return screen.find_first_not_of(" \n") != std::string::npos; })) {
    error_ = "the shell in the pane never prompted";
  }
}

TmuxSession::~TmuxSession() {
  // The result is ignored, since there is no server to end if the constructor gave up early.
  RunCommand({"tmux", "-L", socket_, "kill-server"});
  // The server does not remove its socket when it is killed.
  if (!socket_path_.empty()) ::unlink(socket_path_.c_str());
}

// Returns tmux's output, or nothing on a nonzero exit. A later success does not clear error_, so
// it holds the latest failure, not the state of the last call. The null configuration file keeps
// the user's own settings out of the test.
std::optional<std::string> TmuxSession::Tmux(const std::vector<std::string>& arguments) {
  std::vector<std::string> argv = {"tmux", "-u", "-f", "/dev/null", "-L", socket_};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  CommandResult result = RunCommand(argv);
  if (result.status != 0) {
    std::string line;
    for (const auto& a : arguments) line += " " + a;
    error_ = "tmux" + line + ": exit " + std::to_string(result.status) + ": " + result.err + result.out;
    return std::nullopt;
  }
  return result.out;
}

// An empty string means either that the call failed or that the variable has no value now, as
// pane_dead_status has none while the program runs.
std::string TmuxSession::Format(const std::string& format) {
  auto out = Tmux({"display-message", "-p", "-t", target_, format});
  if (!out) return {};
  while (!out->empty() && (out->back() == '\n' || out->back() == '\r')) out->pop_back();
  return *out;
}

bool TmuxSession::SendKeys(std::initializer_list<std::string_view> names) {
  std::vector<std::string> args = {"send-keys", "-t", target_};
  for (auto n : names) args.emplace_back(n);
  return Tmux(args).has_value();
}

bool TmuxSession::SendKeys(const std::vector<std::string>& names) {
  std::vector<std::string> args = {"send-keys", "-t", target_};
  args.insert(args.end(), names.begin(), names.end());
  return Tmux(args).has_value();
}

// With -l tmux does not look for key names: "Enter" types five letters here, but presses the key
// in SendKeys.
bool TmuxSession::SendText(std::string_view text) {
  return Tmux({"send-keys", "-l", "-t", target_, std::string(text)}).has_value();
}

bool TmuxSession::SendBytes(std::string_view bytes) {
  std::vector<std::string> args = {"send-keys", "-H", "-t", target_};
  char hex[4];
  // The unsigned type matters: a negative char would be widened with leading ff digits, while 0xE9
  // has to give e9. ESC [ A is sent as 1b 5b 41.
  for (unsigned char b : bytes) {
    std::snprintf(hex, sizeof hex, "%02x", b);
    args.emplace_back(hex);
  }
  return Tmux(args).has_value();
}

std::string TmuxSession::Capture() { return Tmux({"capture-pane", "-p", "-t", target_}).value_or(""); }

std::string TmuxSession::CaptureEscapes() { return Tmux({"capture-pane", "-p", "-e", "-t", target_}).value_or(""); }

TermScreen TmuxSession::CaptureCells() {
  int columns = options_.columns;
  int rows = options_.rows;
  // The size is asked from tmux because Resize does not update options_. An empty answer leaves
  // both numbers at the size from options_.
  const std::string size = Format("#{pane_width} #{pane_height}");
  std::istringstream(size) >> columns >> rows;
  return DecodeCapture(CaptureEscapes(), columns, rows);
}

bool TmuxSession::WaitForText(std::string_view text, std::chrono::milliseconds timeout) {
  return WaitUntil([&](const std::string& screen) { return screen.find(text) != std::string::npos; }, timeout);
}

// The state is checked before the deadline, so even a zero timeout gets one look at the pane.
bool TmuxSession::WaitForExit(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    // tmux marks the pane dead when its output ends, and learns how the
    // program ended only when it reaps it, a moment later on a busy
    // machine: wait for both. On a loaded machine tmux 3.3a now and then
    // misses the SIGCHLD of the pane's exit and leaves the program a
    // zombie with no status for good; another SIGCHLD makes its handler
    // reap it (waitpid with WNOHANG, harmless when nothing is there).
    if (Format("#{pane_dead}") == "1") {
      const std::string signal_text = Format("#{pane_dead_signal}");
      const bool signalled = !signal_text.empty() && signal_text != "0";
      if (signalled || !Format("#{pane_dead_status}").empty()) return true;
      const std::string server = Format("#{pid}");
      if (!server.empty()) ::kill(static_cast<pid_t>(std::stol(server)), SIGCHLD);
    }
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(kTmuxPollInterval);
  }
}

// Empty while the program runs and also when a signal ended it; ExitSignal tells the second case.
std::optional<int> TmuxSession::ExitStatus() {
  const std::string signal_text = Format("#{pane_dead_signal}");
  if (!signal_text.empty() && signal_text != "0") return std::nullopt;
  const std::string status = Format("#{pane_dead_status}");
  if (status.empty()) return std::nullopt;
  return std::stoi(status);
}

std::optional<int> TmuxSession::ExitSignal() {
  const std::string signal_text = Format("#{pane_dead_signal}");
  if (signal_text.empty() || signal_text == "0") return std::nullopt;
  return std::stoi(signal_text);
}

// The echo follows a semicolon, so the status is printed after a failing program too. Returns once
// the line is typed, without waiting for the program.
bool TmuxSession::RunInShell() {
  const std::string line = JoinQuoted(options_.command) + "; echo \"ZV\"\"EXIT=$?\"";
  return SendText(line) && SendKeys({"Enter"});
}

std::optional<int> TmuxSession::ShellExitStatus(std::chrono::milliseconds timeout) {
  std::optional<int> status;
  WaitUntil(
      [&](const std::string& screen) {
        // The last marker counts when several runs are on the screen. Digits must follow it:
        // ZVEXIT=42 gives 42, while a marker caught before its number keeps the wait going.
        const auto at = screen.rfind(kExitMarker);
        if (at == std::string::npos) return false;
        std::size_t end = at + kExitMarker.size();
        int value = 0;
        bool digits = false;
        while (end < screen.size() && screen[end] >= '0' && screen[end] <= '9') {
          value = value * 10 + (screen[end++] - '0');
          digits = true;
        }
        if (digits) status = value;
        return digits;
      },
      timeout);
  return status;
}

// Counts rows from 0 and gives the last one with the marker, or -1 when there is none.
int TmuxSession::ExitMarkerRow() {
  std::istringstream lines(Capture());
  std::string line;
  int row = 0;
  int marker_row = -1;
  while (std::getline(lines, line)) {
    if (line.find(kExitMarker) != std::string::npos) marker_row = row;
    ++row;
  }
  return marker_row;
}

std::optional<TerminalModes> TmuxSession::CheckTerminalModes(std::chrono::milliseconds timeout) {
  // The shell must be at its prompt. clear also removes the typed line, whose word "echo" would
  // otherwise be read below as the echo mode being on.
  if (!SendText("clear; stty -a; echo \"ZV\"\"MODES\"") || !SendKeys({"Enter"})) return std::nullopt;
  std::string screen;
  if (!WaitUntil(
          [&](const std::string& s) {
            // WaitUntil returns only whether it succeeded, so the screen that satisfied it is kept
            // here for parsing.
            screen = s;
            return s.find(kModesMarker) != std::string::npos;
          },
          timeout)) {
    return std::nullopt;
  }
  TerminalModes modes;
  modes.stty = screen;
  std::istringstream words(screen);
  std::string word;
  while (words >> word) {
    while (!word.empty() && word.back() == ';') word.pop_back();
    // Whole words are compared because stty writes a mode that is off with a leading minus:
    // "-echo" does not match, and neither does "echoe".
    if (word == "icanon") modes.canonical = true;
    if (word == "echo") modes.echo = true;
    if (word == "isig") modes.signals = true;
    if (word == "opost") modes.output_processing = true;
  }
  return modes;
}

bool TmuxSession::Resize(int columns, int rows) {
  return Tmux({"resize-window", "-t", kSessionName, "-x", std::to_string(columns), "-y", std::to_string(rows)})
      .has_value();
}

// Without a shell, exec has made the pane's first process the program itself. With one, the
// program is found as the leader of the terminal's foreground process group.
std::optional<int> TmuxSession::ForegroundPid() {
  const std::string pane_pid = Format("#{pane_pid}");
  if (pane_pid.empty()) return std::nullopt;
  if (!options_.in_shell) return std::stoi(pane_pid);
  // The foreground process group of the pane's terminal (field 8 of stat).
  std::ifstream stat("/proc/" + pane_pid + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const auto close_paren = text.rfind(')');
  if (close_paren == std::string::npos) return std::nullopt;
  // The process name in parentheses may itself hold spaces or parentheses, so fields are counted
  // from the last one, skipping it and a space. From "812 (sh) S 1 812 812 34816 903" tpgid
  // becomes 903.
  std::istringstream fields(text.substr(close_paren + 2));
  std::string state;
  long ppid = 0, pgrp = 0, session = 0, tty = 0, tpgid = 0;
  fields >> state >> ppid >> pgrp >> session >> tty >> tpgid;
  // If the shell's own group is in the foreground, no program is running, and a signal must not go
  // to the shell.
  if (tpgid <= 0 || tpgid == std::stol(pane_pid)) return std::nullopt;
  return static_cast<int>(tpgid);
}

// The signal goes to that one process, not to its whole group; false when nothing is in the
// foreground or kill fails.
bool TmuxSession::Signal(int signal_number) {
  const auto pid = ForegroundPid();
  return pid && ::kill(*pid, signal_number) == 0;
}

}  // namespace testsupport
