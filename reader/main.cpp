// The magazine's entry: the frame of the PC around the program. Ctrl-C and
// a run-time error stop end it early from inside a loop; the frame catches
// them and skips the shutdown, as DOS would. The plain modes (the list,
// printed articles, plain lines) run the same reading code without a
// display.
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "platform/command_line.h"
#include "platform/runner/program_runner.h"
#include "platform/settings.h"
#include "reader/contents_list.h"
#include "reader/line_mode.h"
#include "reader/magazine.h"
#include "reader/menus.h"
#include "reader/print_articles.h"
#include "reader/reader_options.h"
#include "reader/start_up.h"
#include "reader/title_loop.h"

namespace {

constexpr platform::CommandHelp kHelp{"reader", R"(Usage: {} [--window | --terminal] [--steady] [--open ITEM]
       {} --list | --print ITEM... | --print all | --text
       {} -h | --help | --version
The disk magazine ZAVOVU: its title board is a shooting game and the main
menu. It plays in this terminal, or in a desktop window.

  --window     play in a desktop window (as PC_DISPLAY=window)
  --terminal   play in this terminal (the default)
  --steady     show blinking characters lit and still
  --open ITEM  open that article at once, as its menu would (ITEM is a
               number from --list, 3.1); Esc goes back to the title board
  --list       list the articles: number (MENU.ITEM), kind (text or page),
               title; the hidden menu's too
  --print ITEM...
               print articles as plain UTF-8 text on standard output: a
               text article's lines as the viewer shows them, an ANSI
               page's lines of words; ITEM is a number from --list (3.1)
               or all
  --text       the whole magazine in plain lines, for a screen reader or a
               braille display: the list, a prompt, the article chosen;
               q ends. A terminal with TERM=dumb gets this by itself.

Keys: Left and Right move the cannon, Enter fires; a shot under a label
opens its menu. In a menu Up and Down choose, Enter opens, Esc closes.
In the text viewer Up, Down, PgUp, PgDn, Home and End scroll, Esc goes
back. Ctrl-C on the board ends the program.

The articles are read from ZAVOVU.EXE: in the current directory, else
beside the program's own file, else in the installed data directory.

Settings (environment):
  PC_DISPLAY   terminal (the default), window or headless; --window
               and --terminal win over it
  PC_KEYS      the keys of a headless run, e.g. "{Right}{Enter}{Esc}"
  PC_SNAPSHOT  write the last screen to this .png (or .txt dump)
  COLORTERM    truecolor or 24bit: the PC's 16 colours exactly
  TERM         the terminal's kind (dumb: plain lines, as --text);
               DISPLAY, WAYLAND_DISPLAY for a window

Exit codes:
  0    Quit was chosen; the list or the articles were written; q
  1    no display: not started in a terminal, or no window
  2-6, 100, 152, 203
       a run-time error stop: "Runtime error NNN at SSSS:OOOO." on
       standard output (on standard error with --print and --text)
       (2 no data file, 5 access denied, 100 a data file too short for
       an article, 203 out of memory)
  64   an unknown argument, or an article that is not in --list
  74   PC_SNAPSHOT, or the text on standard output, could not be written
  78   a setting makes no sense: an unknown PC_DISPLAY, a PC_KEYS that
       does not parse
  255  Ctrl-C, the window closed, or the headless keys ran out
)",
                                      platform::kProgramUsageExit};

// The plain modes read the articles through the same data file search and
// reads as the magazine.
int RunPlainMode(const reader::ReaderOptions& options) {
  return platform::RunWithoutDisplay([&] {
    if (options.mode == reader::ReaderMode::kList) {
      std::fputs(reader::ContentsList().c_str(), stdout);
      return 0;
    }
    auto magazine = std::make_unique<reader::Magazine>();
    reader::OpenDataFile(magazine->file);
    const int code = options.mode == reader::ReaderMode::kPrint
                         ? (reader::PrintArticles(*magazine, options.articles, stdout), 0)
                         : reader::RunLineMode(*magazine, stdin, stdout);
    reader::CloseDataFile(magazine->file);
    return code;
  });
}

}  // namespace

int main(int argc, char** argv) {
  if (const auto answered = platform::AnswerCommandLine(
          argc, argv, kHelp, {"--window", "--terminal", "--steady", "--open", "--list", "--print", "--text"})) {
    return *answered;
  }
  reader::ReaderOptions options;
  std::string error;
  const std::string& name = platform::ProgramName();
  if (!reader::ParseReaderOptions(argc, argv, name, options, error)) return platform::UsageError(kHelp, error);
  // A dumb terminal has no cursor moves or colours to draw the screen with.
  if (options.mode == reader::ReaderMode::kMagazine) {
    const platform::Settings settings = platform::ReadSettings(nullptr);
    if (!settings.display_chosen && !options.display && settings.dumb_terminal) {
      std::fprintf(stderr, "%s: TERM is dumb, so the magazine is read in plain lines, as with --text\n", name.c_str());
      options.mode = reader::ReaderMode::kLines;
    }
  }
  if (options.mode != reader::ReaderMode::kMagazine) return RunPlainMode(options);
  // The state outlives the run: the display reads the screen once more for
  // the snapshot after the program has ended, however it ended.
  auto state = std::make_unique<reader::Magazine>();
  return platform::RunProgram(platform::ProgramKind::kTextProgram, options.display, [&](platform::Console& pc) {
    reader::Magazine& magazine = *state;
    // A display may ask for steady blinking by itself (a web page whose
    // visitor asks for reduced motion); the option only adds to that.
    if (options.steady_blink) pc.SetSteadyBlink(true);
    reader::AttachScreen(magazine.kit, pc);
    reader::StartUp(magazine);
    if (options.open) {
      bool quit_requested = false;
      reader::OpenItem(magazine, options.open->menu, options.open->item, quit_requested);
    }
    reader::MainLoop(magazine);
    reader::ShutDown(magazine);
    return 0;
  });
}
