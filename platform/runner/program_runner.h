// The frame every program runs in: open the display the settings choose,
// run the program's body, and on every way out (normal end, Ctrl-C, a
// run-time error stop) give the host its display back, write the report to
// standard output and the snapshot, and hand back the exit code.
#pragma once

#include <functional>
#include <optional>

#include "platform/console.h"
#include "platform/runner/open_console.h"
#include "platform/settings.h"

namespace platform {

// body returns the exit code of a normal end; an early end throws
// ProgramExit. The result is the process's exit code. display is the one
// the command line chose, over PC_DISPLAY; the messages name the program
// as ProgramName() (platform/command_line.h) does.
int RunProgram(ProgramKind kind, std::optional<DisplayKind> display, const std::function<int(Console&)>& body);

// A program's run without a display, writing text on standard output (a
// list, articles, plain lines): body's exit code. An early end's report and
// note go to standard error, as standard output holds the program's text;
// output that could not be written is named there, with kExitOutputFailed.
int RunWithoutDisplay(const std::function<int()>& body);

}  // namespace platform
