#include "platform/command_line.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace platform {
namespace {

// Through stdio, not iostreams: a program that includes <iostream> sets up
// its streams and their locale at start, some 600 kB of the C++ library's
// pages, for a few lines of text.
bool Print(std::FILE* stream, const std::string& text) {
  return std::fwrite(text.data(), 1, text.size(), stream) == text.size() && std::fflush(stream) == 0;
}

}  // namespace

std::string_view Version() { return ZAVOVU_VERSION; }

int UsageError(const CommandHelp& help, std::string_view message) {
  Print(stderr, std::string(help.name) + ": " + std::string(message) + "\nTry '" + help.name +
                    " --help' for more information.\n");
  return help.usage_exit;
}

std::optional<int> AnswerCommandLine(int argc, char** argv, const CommandHelp& help,
                                     std::initializer_list<std::string_view> options) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help") {
      return Print(stdout, help.text) ? 0 : 1;
    }
    if (arg == "--version") {
      return Print(stdout, std::string(help.name) + " (zavovu) " + std::string(Version()) + "\n") ? 0 : 1;
    }
  }
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg.size() > 1 && arg[0] == '-' && std::find(options.begin(), options.end(), arg) == options.end()) {
      return UsageError(help, "unknown option \"" + std::string(arg) + "\"");
    }
  }
  return std::nullopt;
}

}  // namespace platform
