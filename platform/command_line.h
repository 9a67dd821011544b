// What every program and tool answers on its command line before it does
// its work: --help (usage, the settings it reads, its exit codes) and
// --version, both on standard output with exit code 0, and a clear usage
// error for an option it does not know.
#pragma once

#include <functional>
#include <initializer_list>
#include <optional>
#include <string_view>

namespace platform {

// The programs' usage error: apart from every code the PC side can end with
// (0, 1, 2, the DOS error numbers, 100-203, 255).
inline constexpr int kProgramUsageExit = 64;
// The build tools' usage error, apart from their refusal (1).
inline constexpr int kToolUsageExit = 2;

struct CommandHelp {
  const char* name;  // as the messages name the command
  const char* text;  // the whole --help text, starting "Usage: name ..."
  int usage_exit;    // the exit code of a usage error
};

// The version of the whole build, "1.0.0"; --version prints
// "name (zavovu) 1.0.0".
std::string_view Version();

// Answers --help or --version when any argument is one of them, and refuses
// an argument that starts with "-" and is none of options. The exit code
// when the command is answered or refused; nothing when it should go on.
std::optional<int> AnswerCommandLine(int argc, char** argv, const CommandHelp& help,
                                     std::initializer_list<std::string_view> options = {});

// "name: message" and a pointer to --help on standard error; the usage exit.
int UsageError(const CommandHelp& help, std::string_view message);

// A command's work outside the program runner (a build tool's, or a
// program's before its display opens): what body returns, or, when memory
// runs out anywhere in it, "name: out of memory" on standard error and
// kExitOutOfMemory instead of an abort.
int CatchOutOfMemory(const CommandHelp& help, const std::function<int()>& body);

}  // namespace platform
