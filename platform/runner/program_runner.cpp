#include "platform/runner/program_runner.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "platform/command_line.h"
#include "platform/program_exit.h"
#include "platform/snapshot/snapshot.h"
#include "platform/write_fully.h"

namespace platform {
namespace {

// A report that cannot go out has nowhere else to go: the exit code still
// tells.
void WriteAll(int fd, const std::string& text) { WriteFully(fd, text.data(), text.size()); }

}  // namespace

int RunWithoutDisplay(const std::function<int()>& body) {
  const std::string& program_name = ProgramName();
  int code = 0;
  try {
    code = body();
  } catch (const ProgramExit& exit) {
    std::fflush(stdout);
    // The report ends as DOS ends it, CR LF; here it is one line of a message.
    std::string report = exit.report;
    while (!report.empty() && (report.back() == '\n' || report.back() == '\r')) report.pop_back();
    if (!report.empty()) WriteAll(STDERR_FILENO, program_name + ": " + report + "\n");
    if (!exit.note.empty()) WriteAll(STDERR_FILENO, program_name + ": " + exit.note + "\n");
    return exit.code;
  }
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    WriteAll(STDERR_FILENO, program_name + ": standard output: " + std::strerror(errno) + "\n");
    return kExitOutputFailed;
  }
  return code;
}

int RunProgram(ProgramKind kind, std::optional<DisplayKind> display, const std::function<int(Console&)>& body) {
  const std::string& program_name = ProgramName();
  std::string error;
  Settings settings = ReadSettings(&error);
  ChooseDisplay(settings, display, &error);
  if (error.empty()) CheckKeyScript(settings, &error);
  if (!error.empty()) {
    WriteAll(STDERR_FILENO, program_name + ": " + error + "\n");
    return kExitBadSetting;
  }
  std::unique_ptr<Console> console = OpenConsole(settings, kind, &error);
  if (!console) {
    WriteAll(STDERR_FILENO, program_name + ": " + error + "\n");
    return 1;
  }
  int code = 0;
  std::string report;
  std::string note;
  try {
    code = body(*console);
  } catch (const ProgramExit& exit) {
    code = exit.code;
    report = exit.report;
    note = exit.note;
  } catch (const std::bad_alloc&) {
    // The display is still given back; the note fits without allocating.
    code = kExitOutOfMemory;
    note = "out of memory";
  }
  console->Shutdown();
  // The report goes out after the display is given back, so it lands on a
  // terminal in its normal modes, below the last picture.
  if (!report.empty()) WriteAll(STDOUT_FILENO, report);
  if (!note.empty()) WriteAll(STDERR_FILENO, program_name + ": " + note + "\n");
  if (!settings.snapshot_path.empty() && !console->AttachedText() && !console->LastPixels()) {
    // The program ended before it showed anything (picshow refusing an
    // adapter): there is no screen to keep, which is no failure of writing.
    WriteAll(STDERR_FILENO, program_name + ": snapshot: nothing was shown, none written\n");
    return code;
  }
  if (!settings.snapshot_path.empty() &&
      !WriteSnapshot(settings.snapshot_path, console->AttachedText(), console->LastPixels(), &error)) {
    WriteAll(STDERR_FILENO, program_name + ": snapshot: " + error + "\n");
    return kExitSnapshotFailed;
  }
  return code;
}

}  // namespace platform
