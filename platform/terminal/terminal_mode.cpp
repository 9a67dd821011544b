#include "platform/terminal/terminal_mode.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/console.h"
#include "platform/write_fully.h"

namespace platform {
namespace {

// Auto-wrap off, so writing the bottom-right cell never scrolls.
constexpr char kEnterSequence[] = "\x1b[?7l";
constexpr int kMaxRestoreBytes = 64;

// Signals whose default action ends the process (with or without a core):
// the terminal is given back first. The real-time signals end it too and
// are added at run time, their numbers being the C library's choice.
constexpr std::array<int, 22> kFatalSignals = {
    SIGTERM, SIGHUP,  SIGINT,  SIGQUIT,   SIGPIPE, SIGSEGV, SIGBUS,  SIGFPE, SIGILL, SIGABRT, SIGTRAP,
    SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ, SIGSYS, SIGIO,  SIGPWR,  SIGSTKFLT};
// Signals that stop the process: the terminal is given back while stopped.
constexpr std::array<int, 3> kStopSignals = {SIGTSTP, SIGTTIN, SIGTTOU};

bool IsFatalSignal(int signal_number) {
  for (const int fatal : kFatalSignals) {
    if (fatal == signal_number) return true;
  }
  return signal_number >= SIGRTMIN && signal_number <= SIGRTMAX;
}

// Everything a signal handler needs, prepared in advance. Written only
// while the signals that use it are blocked or not yet handled.
struct SignalRestore {
  volatile sig_atomic_t active = 0;
  // The terminal is in our modes: cleared when it is given back for a
  // stop, set again only once the process is in the foreground.
  volatile sig_atomic_t taken = 0;
  int output_fd = -1;
  int input_fd = -1;
  termios saved{};
  termios raw{};
  char restore[kMaxRestoreBytes] = {};
  int restore_length = 0;
  volatile sig_atomic_t cursor_visible = 1;
  int resize_write_fd = -1;
  struct sigaction previous[NSIG] = {};  // by signal number
};

SignalRestore g_restore;

void WriteRaw(int fd, const char* data, std::size_t length) { WriteFully(fd, data, length); }

// The process's group, asked of the kernel directly: the C library's
// getpgrp lies in a stretch of its code that nothing else a terminal
// program runs lies in, and its first call would map the 64 kB around it
// (the kernel maps 16 pages around a page fault) for one system call.
// Async-signal-safe.
pid_t OwnGroup() {
#ifdef SYS_getpgrp
  return static_cast<pid_t>(::syscall(SYS_getpgrp));
#else
  return ::getpgrp();
#endif
}

// The process's group owns the terminal: only then may it change the
// terminal's modes or draw (from the background, tcsetattr would stop it
// with SIGTTOU, and writes would land over the shell's).
// A terminal that is not the process's controlling one has no foreground
// group to ask about, and is always ours.
bool InForeground() {
  const pid_t owner = ::tcgetpgrp(g_restore.input_fd);
  return owner < 0 || owner == OwnGroup();
}

// Async-signal-safe: write(), poll(), tcgetpgrp() and tcsetattr() only.
void GiveBackFromSignal() {
  if (!g_restore.active || !g_restore.taken) return;
  g_restore.taken = 0;
  if (!InForeground()) return;
  WriteRaw(g_restore.output_fd, g_restore.restore, static_cast<std::size_t>(g_restore.restore_length));
  ::tcsetattr(g_restore.input_fd, TCSANOW, &g_restore.saved);
}

void TakeAgainFromSignal() {
  if (!g_restore.active || g_restore.taken || !InForeground()) return;
  ::tcsetattr(g_restore.input_fd, TCSANOW, &g_restore.raw);
  WriteRaw(g_restore.output_fd, kEnterSequence, sizeof kEnterSequence - 1);
  if (!g_restore.cursor_visible) WriteRaw(g_restore.output_fd, "\x1b[?25l", 6);
  g_restore.taken = 1;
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
  ::sigaction(signal_number, &g_restore.previous[signal_number], nullptr);
  ::raise(signal_number);
}

void OnResize(int) { NotifyResize(); }

void OnStop(int) {
  const int saved_errno = errno;
  GiveBackFromSignal();
  ::kill(::getpid(), SIGSTOP);
  errno = saved_errno;
}

// Continued in the foreground (fg), the terminal is taken again; continued
// in the background (bg), it is left to the shell, and the program stops
// again when it next draws or reads (WaitForForeground, SIGTTIN).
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
  // G0 goes back to ASCII too, after seven-bit line drawing. (Built
  // without printf, whose code is pages of the C library the programs
  // otherwise never touch.)
  const std::string text = "\x1b[0m\x1b(B\x1b[?7h\x1b[?25h\x1b[" + std::to_string(rows_drawn) + ";1H\r\n\x1b[2K";
  const int n = static_cast<int>(std::min(text.size(), static_cast<std::size_t>(kMaxRestoreBytes)));
  // Block the signals that read the buffer while it changes.
  sigset_t all;
  sigset_t old;
  sigfillset(&all);
  ::sigprocmask(SIG_BLOCK, &all, &old);
  std::memcpy(g_restore.restore, text.data(), static_cast<std::size_t>(n));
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
  for (int signal_number = 1; signal_number < NSIG; ++signal_number) {
    if (!IsFatalSignal(signal_number)) continue;
    // A signal ignored from the start (nohup's SIGHUP) stays ignored.
    ::sigaction(signal_number, nullptr, &g_restore.previous[signal_number]);
    if (g_restore.previous[signal_number].sa_handler == SIG_IGN) continue;
    Install(signal_number, OnFatalSignal, 0, nullptr);
  }
  Install(SIGWINCH, OnResize, SA_RESTART, &g_restore.previous[SIGWINCH]);
  for (const int signal_number : kStopSignals) {
    Install(signal_number, OnStop, SA_RESTART, &g_restore.previous[signal_number]);
  }
  Install(SIGCONT, OnContinue, SA_RESTART, &g_restore.previous[SIGCONT]);

  // Started in the background, wait to be brought to the foreground.
  WaitForForeground(mode);
  // Keys typed ahead stay to be read, as they would in the PC's buffer.
  if (::tcsetattr(input_fd, TCSADRAIN, &mode.raw) != 0) {
    *error = std::string("cannot put the terminal in raw mode: ") + std::strerror(errno);
    LeaveTerminalMode(mode);
    return false;
  }
  mode.active = true;
  g_restore.taken = 1;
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
  for (int signal_number = 1; signal_number < NSIG; ++signal_number) {
    if (IsFatalSignal(signal_number) && g_restore.previous[signal_number].sa_handler != SIG_IGN) {
      ::sigaction(signal_number, &g_restore.previous[signal_number], nullptr);
    }
  }
  ::sigaction(SIGWINCH, &g_restore.previous[SIGWINCH], nullptr);
  for (const int signal_number : kStopSignals) ::sigaction(signal_number, &g_restore.previous[signal_number], nullptr);
  ::sigaction(SIGCONT, &g_restore.previous[SIGCONT], nullptr);
  // A terminal already given back (stopped, then sent to the background)
  // is the shell's now: nothing more is written to it.
  if (mode.active && g_restore.taken && InForeground()) {
    WriteRaw(mode.output_fd, g_restore.restore, static_cast<std::size_t>(g_restore.restore_length));
    // Keys typed but never read are dropped rather than handed to the shell.
    ::tcsetattr(mode.input_fd, TCSAFLUSH, &mode.saved);
  }
  g_restore.active = 0;
  g_restore.taken = 0;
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

bool WriteToTerminal(int fd, const std::string& text) { return WriteFully(fd, text.data(), text.size()); }

void WaitForForeground(TerminalMode& mode) {
  if (mode.input_fd < 0) return;
  for (;;) {
    const pid_t owner = ::tcgetpgrp(mode.input_fd);
    if (owner < 0 || owner == OwnGroup()) break;
    // As the terminal driver stops a background reader: the shell sees
    // the job stopped, and fg continues it in the foreground.
    ::kill(::getpid(), SIGSTOP);
  }
  if (!g_restore.active || g_restore.taken) return;
  sigset_t all;
  sigset_t old;
  sigfillset(&all);
  ::sigprocmask(SIG_BLOCK, &all, &old);
  TakeAgainFromSignal();
  ::sigprocmask(SIG_SETMASK, &old, nullptr);
}

}  // namespace platform
