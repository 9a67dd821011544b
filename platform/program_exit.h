// The one way a program ends early: Ctrl-C, a run-time error stop, a closed
// window or headless keys that ran out. Thrown from deep inside a loop and
// caught by the program's entry, which gives the host back its terminal,
// writes the report and the snapshot, and exits with the code.
#pragma once

#include <string>

namespace platform {

struct ProgramExit {
  int code = 0;
  // Written to standard output after the display is shut down.
  std::string report;
  // One line for the user on standard error after the report, the program's
  // name in front; empty for none. The report stays as the PC wrote it.
  std::string note = {};
};

}  // namespace platform
