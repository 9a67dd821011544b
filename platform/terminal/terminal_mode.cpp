#include "platform/terminal/terminal_mode.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstring>

#include "platform/console.h"

namespace platform {
namespace {

// Auto-wrap off, so writing the bottom-right cell never scrolls.
constexpr char kEnterSequence[] = "\x1b[?7l";
constexpr int kMaxRestoreBytes = 64;

// Signals after which the process dies: the terminal is given back first.
constexpr std::array<int, 11> kFatalSignals = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGPIPE, SIGSEGV,
                                               SIGBUS,  SIGFPE, SIGILL, SIGABRT, SIGTRAP};

// Everything a signal handler needs, prepared in advance. Written only
// while the signals that use it are blocked or not yet handled.
struct SignalRestore {
  volatile sig_atomic_t active = 0;
  int output_fd = -1;
  int input_fd = -1;
  termios saved{};
  termios raw{};
  char restore[kMaxRestoreBytes] = {};
  int restore_length = 0;
  volatile sig_atomic_t cursor_visible = 1;
  int resize_write_fd = -1;
  struct sigaction previous_fatal[kFatalSignals.size()] = {};
  struct sigaction previous_winch = {};
  struct sigaction previous_tstp = {};
  struct sigaction previous_cont = {};
};

SignalRestore g_restore;

void WriteRaw(int fd, const char* data, std::size_t length) {
  while (length > 0) {
    const ssize_t n = ::write(fd, data, length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    data += n;
    length -= static_cast<std::size_t>(n);
  }
}

// Async-signal-safe: write() and tcsetattr() only.
void GiveBackFromSignal() {
  if (!g_restore.active) return;
  WriteRaw(g_restore.output_fd, g_restore.restore, static_cast<std::size_t>(g_restore.restore_length));
  ::tcsetattr(g_restore.input_fd, TCSANOW, &g_restore.saved);
}

void TakeAgainFromSignal() {
  if (!g_restore.active) return;
  ::tcsetattr(g_restore.input_fd, TCSANOW, &g_restore.raw);
  WriteRaw(g_restore.output_fd, kEnterSequence, sizeof kEnterSequence - 1);
  if (!g_restore.cursor_visible) WriteRaw(g_restore.output_fd, "\x1b[?25l", 6);
}

void NotifyResize() {
  const int saved_errno = errno;
  if (g_restore.resize_write_fd >= 0) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_restore.resize_write_fd, &byte, 1);
  }
  errno = saved_errno;
}

void OnFatalSignal(int signal_number) {
  GiveBackFromSignal();
  // Whatever handled the signal before (the default action, or a
  // sanitizer's report) takes it from here: it is raised again and
  // delivered when this handler returns, or the fault repeats.
  for (std::size_t i = 0; i < kFatalSignals.size(); ++i) {
    if (kFatalSignals[i] == signal_number) ::sigaction(signal_number, &g_restore.previous_fatal[i], nullptr);
  }
  ::raise(signal_number);
}

void OnResize(int) { NotifyResize(); }

void OnStop(int) {
  const int saved_errno = errno;
  GiveBackFromSignal();
  ::kill(::getpid(), SIGSTOP);
  errno = saved_errno;
}

void OnContinue(int) {
  const int saved_errno = errno;
  TakeAgainFromSignal();
  NotifyResize();
  errno = saved_errno;
}

void PrepareRestore(int rows_drawn) {
  // Colours reset, auto-wrap on, cursor shown, then the start of the line
  // below the drawn rows (a line feed from the last drawn row, so a
  // terminal just that tall scrolls rather than overwriting it), erased:
  // the key hints may stand there.
  char text[kMaxRestoreBytes];
  const int n = std::snprintf(text, sizeof text, "\x1b[0m\x1b[?7h\x1b[?25h\x1b[%d;1H\r\n\x1b[2K", rows_drawn);
  // Block the signals that read the buffer while it changes.
  sigset_t all;
  sigset_t old;
  sigfillset(&all);
  ::sigprocmask(SIG_BLOCK, &all, &old);
  std::memcpy(g_restore.restore, text, static_cast<std::size_t>(n));
  g_restore.restore_length = n;
  ::sigprocmask(SIG_SETMASK, &old, nullptr);
}

void Install(int signal_number, void (*handler)(int), int flags, struct sigaction* previous) {
  // Every signal is held off while a handler runs, so none interrupts
  // another halfway through giving the terminal back.
  struct sigaction action {};
  action.sa_handler = handler;
  sigfillset(&action.sa_mask);
  action.sa_flags = flags;
  ::sigaction(signal_number, &action, previous);
}

}  // namespace

bool EnterTerminalMode(TerminalMode& mode, int input_fd, int output_fd, std::string* error) {
  if (!::isatty(input_fd) || !::isatty(output_fd)) {
    *error = "standard input and output must be a terminal (PC_DISPLAY=headless runs without one)";
    return false;
  }
  if (::tcgetattr(input_fd, &mode.saved) != 0) {
    *error = std::string("cannot read the terminal's settings: ") + std::strerror(errno);
    return false;
  }
  int pipe_fds[2];
  if (::pipe2(pipe_fds, O_CLOEXEC | O_NONBLOCK) != 0) {
    *error = std::string("cannot make the resize pipe: ") + std::strerror(errno);
    return false;
  }
  mode.input_fd = input_fd;
  mode.output_fd = output_fd;
  mode.resize_fd = pipe_fds[0];
  mode.raw = mode.saved;
  ::cfmakeraw(&mode.raw);
  mode.raw.c_cc[VMIN] = 1;
  mode.raw.c_cc[VTIME] = 0;

  g_restore.output_fd = output_fd;
  g_restore.input_fd = input_fd;
  g_restore.saved = mode.saved;
  g_restore.raw = mode.raw;
  g_restore.resize_write_fd = pipe_fds[1];
  g_restore.cursor_visible = 1;
  PrepareRestore(pc::kTextRows);
  g_restore.active = 1;
  for (std::size_t i = 0; i < kFatalSignals.size(); ++i) {
    // A signal ignored from the start (nohup's SIGHUP) stays ignored.
    ::sigaction(kFatalSignals[i], nullptr, &g_restore.previous_fatal[i]);
    if (g_restore.previous_fatal[i].sa_handler == SIG_IGN) continue;
    Install(kFatalSignals[i], OnFatalSignal, 0, nullptr);
  }
  Install(SIGWINCH, OnResize, SA_RESTART, &g_restore.previous_winch);
  Install(SIGTSTP, OnStop, SA_RESTART, &g_restore.previous_tstp);
  Install(SIGCONT, OnContinue, SA_RESTART, &g_restore.previous_cont);

  // Keys typed ahead stay to be read, as they would in the PC's buffer.
  if (::tcsetattr(input_fd, TCSADRAIN, &mode.raw) != 0) {
    *error = std::string("cannot put the terminal in raw mode: ") + std::strerror(errno);
    LeaveTerminalMode(mode);
    return false;
  }
  mode.active = true;
  WriteRaw(output_fd, kEnterSequence, sizeof kEnterSequence - 1);
  return true;
}

void SetRowsDrawn(int rows_drawn) { PrepareRestore(rows_drawn); }

std::string HostCursorControl(bool visible) {
  g_restore.cursor_visible = visible ? 1 : 0;
  return visible ? "\x1b[?25h" : "\x1b[?25l";
}

void LeaveTerminalMode(TerminalMode& mode) {
  if (mode.input_fd < 0) return;
  // Handlers first, so none runs halfway through the restore.
  for (std::size_t i = 0; i < kFatalSignals.size(); ++i) {
    ::sigaction(kFatalSignals[i], &g_restore.previous_fatal[i], nullptr);
  }
  ::sigaction(SIGWINCH, &g_restore.previous_winch, nullptr);
  ::sigaction(SIGTSTP, &g_restore.previous_tstp, nullptr);
  ::sigaction(SIGCONT, &g_restore.previous_cont, nullptr);
  if (mode.active) {
    WriteRaw(mode.output_fd, g_restore.restore, static_cast<std::size_t>(g_restore.restore_length));
    // Keys typed but never read are dropped rather than handed to the shell.
    ::tcsetattr(mode.input_fd, TCSAFLUSH, &mode.saved);
  }
  g_restore.active = 0;
  if (g_restore.resize_write_fd >= 0) ::close(g_restore.resize_write_fd);
  g_restore.resize_write_fd = -1;
  if (mode.resize_fd >= 0) ::close(mode.resize_fd);
  mode.resize_fd = -1;
  mode.active = false;
  mode.input_fd = -1;
  mode.output_fd = -1;
}

bool TakeResize(TerminalMode& mode) {
  bool any = false;
  char buffer[64];
  while (mode.resize_fd >= 0) {
    const ssize_t n = ::read(mode.resize_fd, buffer, sizeof buffer);
    if (n > 0) {
      any = true;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    break;
  }
  return any;
}

bool ReadTerminalSize(int fd, int* columns, int* rows) {
  winsize size{};
  if (::ioctl(fd, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) return false;
  *columns = size.ws_col;
  *rows = size.ws_row;
  return true;
}

void WriteToTerminal(int fd, const std::string& text) { WriteRaw(fd, text.data(), text.size()); }

}  // namespace platform
