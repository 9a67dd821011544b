#include "platform/command_line.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <string>

#include "platform/program_exit.h"
#include "platform/quote_text.h"

namespace platform {
namespace {

// Through stdio, not iostreams: a program that includes <iostream> sets up
// its streams and their locale at start, some 600 kB of the C++ library's
// pages, for a few lines of text.
bool Print(std::FILE* stream, const std::string& text) {
  return std::fwrite(text.data(), 1, text.size(), stream) == text.size() && std::fflush(stream) == 0;
}

std::string& StartedName() {
  static std::string name;
  return name;
}

}  // namespace

std::string_view Version() { return ZAVOVU_VERSION; }

void NameProgram(const char* argv0, std::string_view own_name) {
  const std::string_view started = argv0 ? argv0 : "";
  const std::string_view base = started.substr(started.find_last_of('/') + 1);
  // The name is outside text too (a link may be called anything).
  StartedName() = EscapeText(base.empty() ? own_name : base);
}

const std::string& ProgramName() { return StartedName(); }

int UsageError(const CommandHelp& help, std::string_view message) {
  const std::string name = ProgramName().empty() ? std::string(help.name) : ProgramName();
  Print(stderr, name + ": " + std::string(message) + "\nTry '" + name + " --help' for more information.\n");
  return help.usage_exit;
}

int CatchOutOfMemory(const CommandHelp& help, const std::function<int()>& body) {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    // Nothing is allocated on the way out: the message is written as it is.
    std::fputs(ProgramName().empty() ? help.name : ProgramName().c_str(), stderr);
    std::fputs(": out of memory\n", stderr);
    return kExitOutOfMemory;
  }
}

std::optional<int> AnswerCommandLine(int argc, char** argv, const CommandHelp& help,
                                     std::initializer_list<std::string_view> options) {
  NameProgram(argc > 0 ? argv[0] : nullptr, help.name);
  const std::string& name = ProgramName();
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::string text = help.text;
      for (std::size_t at = text.find("{}"); at != std::string::npos; at = text.find("{}", at + name.size())) {
        text.replace(at, 2, name);
      }
      return Print(stdout, text) ? 0 : 1;
    }
    if (arg == "--version") {
      return Print(stdout, name + " (zavovu) " + std::string(Version()) + "\n") ? 0 : 1;
    }
  }
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg.size() > 1 && arg[0] == '-' && std::find(options.begin(), options.end(), arg) == options.end()) {
      return UsageError(help, "unknown option " + QuoteText(arg));
    }
  }
  return std::nullopt;
}

}  // namespace platform
