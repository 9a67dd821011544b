#include "platform/window/open_window.h"

#include <dlfcn.h>

#include <array>

#include "platform/program_file.h"
#include "platform/quote_text.h"
#include "platform/window/window_module.h"

namespace platform {
namespace {

constexpr std::size_t kReasonBytes = 512;

}  // namespace

std::string WindowModulePath() {
  const std::string directory = ProgramDirectory();
  if (directory.empty()) return {};
  return (directory == "/" ? directory : directory + "/") + ZAVOVU_WINDOW_MODULE_FILE;
}

std::unique_ptr<Console> OpenWindow(const std::string& title, const std::string& window_class, std::string* error) {
  const std::string path = WindowModulePath();
  if (path.empty()) {
    *error = "cannot find the window display " ZAVOVU_WINDOW_MODULE_FILE ": the program's own directory is unknown";
    return nullptr;
  }
  // The path has a slash, so the loader takes it as it stands and
  // searches nowhere. Loaded once and kept: the console's code lives there.
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module) {
    const char* said = dlerror();
    std::string reason = said ? said : "unknown reason";
    // The loader's reason often starts with the file again.
    if (reason.rfind(path + ": ", 0) == 0) reason.erase(0, path.size() + 2);
    if (const std::size_t newline = reason.find('\n'); newline != std::string::npos) reason.resize(newline);
    *error = "cannot load the window display " + QuoteText(path) + ": " + EscapeText(reason);
    return nullptr;
  }
  const auto open = reinterpret_cast<ZavovuOpenWindow>(dlsym(module, ZAVOVU_WINDOW_ENTRY));
  if (!open) {
    *error = "cannot load the window display " + QuoteText(path) + ": it has no " ZAVOVU_WINDOW_ENTRY;
    dlclose(module);
    return nullptr;
  }
  std::array<char, kReasonBytes> reason{};
  std::unique_ptr<Console> console(open(title.c_str(), window_class.c_str(), reason.data(), reason.size()));
  if (!console) *error = reason.data();
  return console;
}

}  // namespace platform
