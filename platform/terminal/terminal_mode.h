// The host terminal's modes while a program runs, and giving them back on
// every way out.
//
// Entering puts the terminal in raw mode (no line discipline, no echo, no
// signals from keys, no output processing) and turns auto-wrap off.
// Leaving resets the colours, turns auto-wrap on, shows the cursor, puts
// it at the start of the line below the drawn rows and restores the saved
// settings. The normal way out (the program's end, a run-time error stop,
// Ctrl-C) calls LeaveTerminalMode; signals that end the process (SIGTERM,
// SIGHUP, SIGINT, SIGQUIT, SIGPIPE and the crash signals) are caught by
// handlers that write the same prepared bytes and settings with
// async-signal-safe calls only, then hand the signal on to what handled it
// before (the default action, or a sanitizer's report). A signal that was
// ignored at the start (nohup's SIGHUP) stays ignored.
// SIGTSTP gives the terminal back before stopping and SIGCONT takes it
// again. A resize (SIGWINCH) is reported through a pipe so the owner can
// wait for it with poll().
//
// Signal handlers reach no object, so the state they need lives in one
// process-wide record inside terminal_mode.cpp; only one terminal can be
// in raw mode at a time.
#pragma once

#include <termios.h>

#include <string>

namespace platform {

struct TerminalMode {
  int input_fd = -1;
  int output_fd = -1;
  termios saved{};
  termios raw{};
  bool active = false;
  // Read end of the pipe that gets a byte for each resize (and after a
  // stop and continue, when the picture must be redrawn).
  int resize_fd = -1;
};

// Takes the terminal: raw mode, auto-wrap off, handlers installed. Fails
// with a one-line reason when the descriptors are not a terminal.
bool EnterTerminalMode(TerminalMode& mode, int input_fd, int output_fd, std::string* error);

// The row below which the host's cursor goes on the way out (1-based: the
// cursor lands at the start of row rows_drawn + 1, scrolling if needed).
void SetRowsDrawn(int rows_drawn);

// Hides or shows the host's cursor and remembers which, so a stop and
// continue brings back the same.
std::string HostCursorControl(bool visible);

// Gives the terminal back as it was. Safe to call more than once.
void LeaveTerminalMode(TerminalMode& mode);

// Empties the resize pipe; true when a resize (or continue) was reported.
bool TakeResize(TerminalMode& mode);

// The terminal's size in cells, or false when it cannot be read.
bool ReadTerminalSize(int fd, int* columns, int* rows);

// Writes all of text to fd, retrying after interruptions; gives up
// silently when the terminal has gone away.
void WriteToTerminal(int fd, const std::string& text);

}  // namespace platform
