// The magazine's entry: the frame of the PC around the program. Ctrl-C and
// a run-time error stop end it early from inside a loop; the frame catches
// them and skips the shutdown, as DOS would.
#include <memory>

#include "platform/command_line.h"
#include "platform/runner/program_runner.h"
#include "reader/magazine.h"
#include "reader/start_up.h"
#include "reader/title_loop.h"

namespace {

constexpr platform::CommandHelp kHelp{"reader", R"(Usage: reader [--help | --version]
The disk magazine ZAVOVU: its title board is a shooting game and the main
menu. Installed, it is started as zavovu. It takes no other arguments.

Keys: Left and Right move the cannon, Enter fires; a shot under a label
opens its menu. In a menu Up and Down choose, Enter opens, Esc closes.
In the text viewer Up, Down, PgUp, PgDn, Home and End scroll, Esc goes
back. Ctrl-C on the board ends the program.

The articles are read from ZAVOVU.EXE: in the current directory, else
beside the program's own file, else in the installed data directory.

Settings (environment):
  PC_DISPLAY   terminal (the default), window or headless
  PC_KEYS      the keys of a headless run, e.g. "{Right}{Enter}{Esc}"
  PC_SNAPSHOT  write the last screen to this .png (or .txt dump)
  COLORTERM    truecolor or 24bit: the PC's 16 colours exactly
  TERM         the terminal's kind; DISPLAY, WAYLAND_DISPLAY for a window

Exit codes:
  0    Quit was chosen
  1    no display: not started in a terminal, or no window
  2-6, 100, 152, 203
       a run-time error stop: "Runtime error NNN at SSSS:OOOO." on
       standard output (2 no data file, 5 access denied, 100 a data file
       too short for an article, 203 out of memory)
  64   an unknown argument
  74   PC_SNAPSHOT could not be written
  78   a setting makes no sense: an unknown PC_DISPLAY, a PC_KEYS that
       does not parse
  255  Ctrl-C, the window closed, or the headless keys ran out
)",
                                      platform::kProgramUsageExit};

}  // namespace

int main(int argc, char** argv) {
  if (const auto answered = platform::AnswerCommandLine(argc, argv, kHelp)) return *answered;
  if (argc > 1) return platform::UsageError(kHelp, "takes no arguments, only --help or --version");
  // The state outlives the run: the display reads the screen once more for
  // the snapshot after the program has ended, however it ended.
  auto state = std::make_unique<reader::Magazine>();
  return platform::RunProgram("reader", platform::ProgramKind::kTextProgram, [&](platform::Console& pc) {
    reader::Magazine& magazine = *state;
    reader::AttachScreen(magazine.kit, pc);
    reader::StartUp(magazine);
    reader::MainLoop(magazine);
    reader::ShutDown(magazine);
    return 0;
  });
}
