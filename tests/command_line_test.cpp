// Every program and tool answers --help and --version and refuses an
// unknown option with its usage exit code, each run in an empty directory
// of its own so that nothing it writes there goes unseen.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "tests/support/run_program.h"

namespace {

// name is what the program must call itself in its messages when started plainly, and usage_exit
// the code it ends with when its options are wrong.
struct Command {
  const char* name;
  std::string path;
  int usage_exit;
};

// Tests below pick the reader as kCommands[0] and picshow as kCommands[1], so those two must stay
// first. A tool added at the end is taken in by the two tests that loop over the table.
const Command kCommands[] = {
    {"reader", READER_PROGRAM, 64},
    {"picshow", PICSHOW_PROGRAM, 64},
    {"art2ansi", TOOLS_DIR "/art2ansi", 2},
    {"artpack", TOOLS_DIR "/artpack", 2},
    {"build_datafile", TOOLS_DIR "/build_datafile", 2},
    {"dump2png", TOOLS_DIR "/dump2png", 2},
    {"embed_bytes", TOOLS_DIR "/embed_bytes", 2},
    {"picture_builder", TOOLS_DIR "/picture_builder", 2},
    {"scene_render", TOOLS_DIR "/scene_render", 2},
    {"make_icon", TOOLS_DIR "/make_icon", 2},
    {"asm_layout", TOOLS_DIR "/asm_layout", 2},
};

// Headless, so a program that wrongly went on to run ends at once.
testsupport::ProgramRun RunIn(const testsupport::TempTree& dir, const Command& c, std::vector<std::string> args,
                              std::string argv0 = "") {
  // program picks the file to run and argv0 the name it is told. When argv0 is left empty, the
  // tests expect the program to go by Command::name.
  return testsupport::RunProgram({.program = c.path,
                                  .args = std::move(args),
                                  .directory = dir.path(),
                                  .environment = {{"PC_DISPLAY", "headless"}, {"PC_KEYS", ""}},
                                  .argv0 = std::move(argv0)});
}

bool IsEmpty(const testsupport::TempTree& dir) { return std::filesystem::is_empty(dir.path()); }

TEST(CommandLine, HelpAndVersionAnswerOnStandardOutputWithCodeZero) {
  for (const Command& c : kCommands) {
    testsupport::TempTree dir;
    const auto help = RunIn(dir, c, {"--help"});
    EXPECT_EQ(help.exit_code, 0) << c.name;
    // rfind with position 0 can match at the start only, so this is a starts-with test. The space
    // after the name keeps a longer name from passing.
    EXPECT_EQ(help.out.rfind(std::string("Usage: ") + c.name + " ", 0), 0u) << c.name << ":\n" << help.out;
    EXPECT_NE(help.out.find("Exit codes"), std::string::npos) << c.name;
    EXPECT_EQ(help.err, "") << c.name;
    const auto short_help = RunIn(dir, c, {"-h"});
    EXPECT_EQ(short_help.exit_code, 0) << c.name << " -h";
    EXPECT_EQ(short_help.out, help.out) << c.name << " -h";
    const auto version = RunIn(dir, c, {"--version"});
    EXPECT_EQ(version.exit_code, 0) << c.name;
    EXPECT_EQ(version.out, std::string(c.name) + " (zavovu) " ZAVOVU_VERSION "\n") << c.name;
    // The three runs share the directory, so one look after the last covers them all.
    EXPECT_TRUE(IsEmpty(dir)) << c.name << " wrote a file for --help or --version";
  }
}

TEST(CommandLine, AnUnknownOptionIsAUsageErrorWithItsOwnCode) {
  for (const Command& c : kCommands) {
    testsupport::TempTree dir;
    const auto run = RunIn(dir, c, {"--frobnicate", "a", "b", "c"});
    EXPECT_EQ(run.exit_code, c.usage_exit) << c.name;
    // The complaint goes to standard error alone; a caller that reads standard output gets
    // nothing, not a message it might take for data.
    EXPECT_EQ(run.out, "") << c.name;
    EXPECT_NE(run.err.find(std::string(c.name) + ": "), std::string::npos) << c.name << ": " << run.err;
    EXPECT_NE(run.err.find("--help"), std::string::npos) << c.name << ": " << run.err;
    EXPECT_TRUE(IsEmpty(dir)) << c.name;
  }
}

// Installed, each program is started through a launcher of another name
// (zavovu is a link to reader): every answer names the command typed.
TEST(CommandLine, TheProgramsNameThemselvesAsTheyWereStarted) {
  struct Case {
    const Command& command;
    const char* argv0;
    std::vector<std::string> args;
    int exit_code;
    std::string out;
    std::string err;
  };
  // The expected name is the last part of argv0: "/usr/games/zavovu" gives "zavovu". The hint
  // about --help comes with usage errors; the picture that cannot be opened ends with 3 and its
  // message alone. "./mag" with no arguments really starts the magazine, which has no keys to read
  // and ends with 255, silent on both outputs.
  const Case cases[] = {
      {kCommands[0], "/usr/games/zavovu", {"--version"}, 0, "zavovu (zavovu) " ZAVOVU_VERSION "\n", ""},
      {kCommands[0],
       "zavovu",
       {"--bogus"},
       64,
       "",
       "zavovu: unknown option \"--bogus\"\nTry 'zavovu --help' for more information.\n"},
      {kCommands[0],
       "zavovu",
       {"extra"},
       64,
       "",
       "zavovu: takes no arguments but the articles after --print, not \"extra\"\nTry 'zavovu --help' for more "
       "information.\n"},
      {kCommands[0],
       "zavovu",
       {"--print", "9.9"},
       64,
       "",
       "zavovu: no article \"9.9\"; 'zavovu --list' lists them\nTry 'zavovu --help' for more information.\n"},
      {kCommands[0], "./mag", {}, 255, "", ""},
      {kCommands[1],
       "/usr/games/picshow-renamed",
       {"--version"},
       0,
       "picshow-renamed (zavovu) " ZAVOVU_VERSION "\n",
       ""},
      {kCommands[1],
       "pic",
       {"/nonexistent/PICTURE.EXE"},
       3,
       "",
       "pic: \"/nonexistent/PICTURE.EXE\": cannot open it: No such file or directory\n"},
  };
  for (const Case& c : cases) {
    testsupport::TempTree dir;
    const auto run = RunIn(dir, c.command, c.args, c.argv0);
    EXPECT_EQ(run.exit_code, c.exit_code) << c.argv0;
    EXPECT_EQ(run.out, c.out) << c.argv0;
    EXPECT_EQ(run.err, c.err) << c.argv0;
  }
  testsupport::TempTree dir;
  const auto help = RunIn(dir, kCommands[0], {"--help"}, "/usr/games/zavovu");
  EXPECT_EQ(help.out.rfind("Usage: zavovu [", 0), 0u) << help.out;
}

// --window and --terminal choose the display over PC_DISPLAY: a window
// with no desktop and a terminal with none both say which they tried.
TEST(CommandLine, TheDisplayOptionsWinOverTheSetting) {
  struct Case {
    const Command& command;
    std::vector<std::string> args;
    std::map<std::string, std::string> environment;
    int exit_code;
    const char* says;
  };
  // PC_DISPLAY asks for something else in each case, so a message about a window or a terminal
  // shows that the option was followed. Empty DISPLAY and WAYLAND_DISPLAY take the desktop away,
  // and the run has no terminal on its standard input and output, so each attempt ends with 1.
  const Case cases[] = {
      {kCommands[0],
       {"--window"},
       {{"PC_DISPLAY", "headless"}, {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}},
       1,
       "reader: cannot open a window: no desktop"},
      {kCommands[0],
       {"--terminal"},
       {{"PC_DISPLAY", "headless"}},
       1,
       "reader: standard input and output must be a terminal"},
      {kCommands[0],
       {"--terminal"},
       {{"PC_DISPLAY", "nonsense"}},
       1,
       "reader: standard input and output must be a terminal"},
      {kCommands[1],
       {"--window"},
       {{"PC_DISPLAY", "headless"}, {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}},
       1,
       "picshow: cannot open a window: no desktop"},
      {kCommands[1],
       {"--terminal", PICSHOW_IMAGE},
       {{"PC_DISPLAY", "window"}},
       1,
       "picshow: standard input and output must be a terminal"},
  };
  for (const Case& c : cases) {
    testsupport::TempTree dir;
    // RunIn would set PC_DISPLAY to headless, so this test builds the environment itself. emplace
    // adds PC_KEYS only where a case has not set it.
    auto environment = c.environment;
    environment.emplace("PC_KEYS", "");
    const auto run = testsupport::RunProgram(
        {.program = c.command.path, .args = c.args, .directory = dir.path(), .environment = environment});
    EXPECT_EQ(run.exit_code, c.exit_code) << c.command.name << " " << c.args[0];
    EXPECT_EQ(run.err.rfind(c.says, 0), 0u) << c.command.name << " " << c.args[0] << ": " << run.err;
  }
}

TEST(CommandLine, ReaderTakesArgumentsOnlyAfterPrintAndPicshowOneFileAtMost) {
  struct Case {
    const Command& command;
    std::vector<std::string> args;
    const char* says;
  };
  for (const Case& c :
       {Case{kCommands[0], {"ZAVOVU.EXE"}, "takes no arguments but the articles after --print, not \"ZAVOVU.EXE\""},
        Case{kCommands[1], {"ONE.EXE", "TWO.EXE"}, "takes one FILE at most"}}) {
    testsupport::TempTree dir;
    const auto run = RunIn(dir, c.command, c.args);
    EXPECT_EQ(run.exit_code, 64) << c.command.name;
    // The whole text is compared, so an extra line on standard error fails the test.
    EXPECT_EQ(run.err, std::string(c.command.name) + ": " + c.says + "\nTry '" + c.command.name +
                           " --help' for more information.\n");
  }
}

// The reader's last screen (its text dump) after a headless run.
std::string ReaderScreen(const std::vector<std::string>& args, const std::string& keys) {
  testsupport::TempTree dir;
  const auto run = testsupport::RunProgram(
      {.program = READER_PROGRAM,
       .args = args,
       .directory = dir.path(),
       .environment = {{"PC_DISPLAY", "headless"}, {"PC_KEYS", keys}, {"PC_SNAPSHOT", dir / "screen.txt"}}});
  // 255 is the code for keys that ran out while the reader waited, so the snapshot holds the
  // screen it was waiting on. A run that ended in another way, such as through Quit with 0, fails
  // here.
  EXPECT_EQ(run.exit_code, 255) << run.err;
  std::ifstream in(dir / "screen.txt");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(CommandLine, ReaderOpensAnArticleAsItsMenuWouldAndLeavingItGoesBackToTheBoard) {
  struct Case {
    const char* article;
    std::string through_the_menu;  // the same article, reached by a shot and the menu
    std::string keys;              // while it is shown
    std::string back;              // the key that leaves it
  };
  // For 3.1, --open with {PgDn}{Down} must give the same screen as
  // {Right}{Enter}{Enter}{PgDn}{Down} from the board. back is then added to the --open run alone
  // and must lead to the board, not to the article's menu. The text viewer is left with Esc, the
  // ANSI page here with a plain x.
  const Case cases[] = {
      {"3.1", "{Right}{Enter}{Enter}", "{PgDn}{Down}", "{Esc}"},  // a text article, ARTICLES 1
      {"3.3", "{Right}{Enter}{Down}{Down}{Enter}", "", "x"},      // an ANSI page, ARTICLES 3
  };
  // No arguments and no keys leave the reader waiting on its first screen, the one that leaving an
  // article must bring back.
  const std::string board = ReaderScreen({}, "");
  for (const Case& c : cases) {
    EXPECT_EQ(ReaderScreen({"--open", c.article}, c.keys), ReaderScreen({}, c.through_the_menu + c.keys)) << c.article;
    EXPECT_EQ(ReaderScreen({"--open", c.article}, c.keys + c.back), board) << c.article << ": back to the board";
  }
}

}  // namespace
