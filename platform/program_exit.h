// The one way a program ends early: Ctrl-C, a run-time error stop, a closed
// window or headless keys that ran out. Thrown from deep inside a loop and
// caught by the program's entry, which gives the host back its terminal,
// writes the report and the snapshot, and exits with the code.
#pragma once

#include <string>

namespace platform {

// Exit codes of the platform's own, outside every number the programs give
// a meaning (0, 1, 2, 255 and the DOS run-time errors 2-18, 100-106,
// 150-162 and 200-216), taken from the BSD sysexits convention.
// A setting (PC_DISPLAY, PC_KEYS, PC_ADAPTER) whose value makes no sense.
constexpr int kExitBadSetting = 78;  // EX_CONFIG
// PC_SNAPSHOT asked for a picture of the screen that could not be written;
// it replaces the program's own code, whatever that was.
constexpr int kExitSnapshotFailed = 74;  // EX_IOERR
// Memory ran out (an allocation failed): in a program or a build tool, one
// line saying so instead of an abort.
constexpr int kExitOutOfMemory = 71;  // EX_OSERR
// Text the program writes on standard output could not be written.
constexpr int kExitOutputFailed = 74;  // EX_IOERR

struct ProgramExit {
  int code = 0;
  // Written to standard output after the display is shut down.
  std::string report;
  // One line for the user on standard error after the report, the program's
  // name in front; empty for none. The report stays as the PC wrote it.
  std::string note = {};
};

}  // namespace platform
