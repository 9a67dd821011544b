#include "platform/command_line.h"

#include <algorithm>
#include <iostream>
#include <new>
#include <string>

#include "platform/program_exit.h"
#include "platform/quote_text.h"

namespace platform {

std::string_view Version() { return ZAVOVU_VERSION; }

int UsageError(const CommandHelp& help, std::string_view message) {
  std::cerr << help.name << ": " << message << "\nTry '" << help.name << " --help' for more information.\n";
  return help.usage_exit;
}

int CatchOutOfMemory(const CommandHelp& help, const std::function<int()>& body) {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    // Nothing is allocated on the way out: the message is written as it is.
    std::cerr << help.name << ": out of memory\n";
    return kExitOutOfMemory;
  }
}

std::optional<int> AnswerCommandLine(int argc, char** argv, const CommandHelp& help,
                                     std::initializer_list<std::string_view> options) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help") {
      std::cout << help.text;
      return std::cout.flush() ? 0 : 1;
    }
    if (arg == "--version") {
      std::cout << help.name << " (zavovu) " << Version() << "\n";
      return std::cout.flush() ? 0 : 1;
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
