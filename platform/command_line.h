// What every program and tool answers on its command line before it does
// its work: --help or -h (usage, the settings it reads, its exit codes) and
// --version, both on standard output with exit code 0, and a clear usage
// error for an option it does not know. Every message names the command as
// it was started: an installed launcher is a link of another name to the
// program file, and a message should name the command the user typed.
#pragma once

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The programs' usage error: apart from every code the PC side can end with
// (0, 1, 2, the DOS error numbers, 100-203, 255).
inline constexpr int kProgramUsageExit = 64;
// The build tools' usage error, apart from their refusal (1).
inline constexpr int kToolUsageExit = 2;

struct CommandHelp {
  const char* name;  // the command's own name, for when argv[0] gives none
  // The whole --help text, starting "Usage: {} ..."; each {} stands for the
  // name the command was started by.
  const char* text;
  int usage_exit;  // the exit code of a usage error
};

// The version of the whole build, "1.0.0"; --version prints
// "name (zavovu) 1.0.0".
std::string_view Version();

// Answers --help, -h or --version when any argument is one of them, and
// refuses an argument that starts with "-" and is none of options. The exit
// code when the command is answered or refused; nothing when it should go
// on. Takes the name the messages give from argv[0] first.
std::optional<int> AnswerCommandLine(int argc, char** argv, const CommandHelp& help,
                                     std::initializer_list<std::string_view> options = {});

// Takes the name the messages give from argv[0] (its last part), or
// own_name when argv[0] is empty. AnswerCommandLine does it first.
void NameProgram(const char* argv0, std::string_view own_name);

// The command's name as it was started, as NameProgram took it, escaped
// as outside text is (platform/quote_text.h).
const std::string& ProgramName();

// "name: message" and a pointer to --help on standard error; the usage exit.
int UsageError(const CommandHelp& help, std::string_view message);

// A command's work outside the program runner (a build tool's, or a
// program's before its display opens): what body returns, or, when memory
// runs out anywhere in it, "name: out of memory" on standard error and
// kExitOutOfMemory instead of an abort.
int CatchOutOfMemory(const CommandHelp& help, const std::function<int()>& body);

}  // namespace platform
