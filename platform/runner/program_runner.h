// The frame every program runs in: open the display the settings choose,
// run the program's body, and on every way out (normal end, Ctrl-C, a
// run-time error stop) give the host its display back, write the report to
// standard output and the snapshot, and hand back the exit code.
#pragma once

#include <functional>

#include "platform/console.h"
#include "platform/runner/open_console.h"

namespace platform {

// body returns the exit code of a normal end; an early end throws
// ProgramExit. The result is the process's exit code.
int RunProgram(const char* program_name, ProgramKind kind, const std::function<int(Console&)>& body);

// A program's run without a display, writing text on standard output (a
// list, articles, plain lines): body's exit code. An early end's report and
// note go to standard error, as standard output holds the program's text;
// output that could not be written is named there, with kExitOutputFailed.
int RunWithoutDisplay(const char* program_name, const std::function<int()>& body);

}  // namespace platform
