// Every program and tool answers --help and --version and refuses an
// unknown option with its usage exit code, each run in an empty directory
// of its own so that nothing it writes there goes unseen.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/run_program.h"

namespace {

struct Command {
  const char* name;
  std::string path;
  int usage_exit;
};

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
};

// Headless, so a program that wrongly went on to run ends at once.
testsupport::ProgramRun RunIn(const testsupport::TempTree& dir, const Command& c, std::vector<std::string> args) {
  return testsupport::RunProgram({.program = c.path,
                                  .args = std::move(args),
                                  .directory = dir.path(),
                                  .environment = {{"PC_DISPLAY", "headless"}, {"PC_KEYS", ""}}});
}

bool IsEmpty(const testsupport::TempTree& dir) { return std::filesystem::is_empty(dir.path()); }

TEST(CommandLine, HelpAndVersionAnswerOnStandardOutputWithCodeZero) {
  for (const Command& c : kCommands) {
    testsupport::TempTree dir;
    const auto help = RunIn(dir, c, {"--help"});
    EXPECT_EQ(help.exit_code, 0) << c.name;
    EXPECT_EQ(help.out.rfind(std::string("Usage: ") + c.name + " ", 0), 0u) << c.name << ":\n" << help.out;
    EXPECT_NE(help.out.find("Exit codes"), std::string::npos) << c.name;
    EXPECT_EQ(help.err, "") << c.name;
    const auto version = RunIn(dir, c, {"--version"});
    EXPECT_EQ(version.exit_code, 0) << c.name;
    EXPECT_EQ(version.out, std::string(c.name) + " (zavovu) " ZAVOVU_VERSION "\n") << c.name;
    EXPECT_TRUE(IsEmpty(dir)) << c.name << " wrote a file for --help or --version";
  }
}

TEST(CommandLine, AnUnknownOptionIsAUsageErrorWithItsOwnCode) {
  for (const Command& c : kCommands) {
    testsupport::TempTree dir;
    const auto run = RunIn(dir, c, {"--frobnicate", "a", "b", "c"});
    EXPECT_EQ(run.exit_code, c.usage_exit) << c.name;
    EXPECT_EQ(run.out, "") << c.name;
    EXPECT_NE(run.err.find(std::string(c.name) + ": "), std::string::npos) << c.name << ": " << run.err;
    EXPECT_NE(run.err.find("--help"), std::string::npos) << c.name << ": " << run.err;
    EXPECT_TRUE(IsEmpty(dir)) << c.name;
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
    EXPECT_EQ(run.err, std::string(c.command.name) + ": " + c.says + "\nTry '" + c.command.name +
                           " --help' for more information.\n");
  }
}

}  // namespace
