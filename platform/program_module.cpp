#include "platform/program_module.h"

#include <dlfcn.h>

#include "platform/program_file.h"
#include "platform/quote_text.h"

namespace platform {

std::string ProgramModulePath(const char* file) {
  const std::string directory = ProgramDirectory();
  if (directory.empty()) return {};
  return (directory == "/" ? directory : directory + "/") + file;
}

void* LoadProgramModule(const char* file, const char* entry, const char* what, std::string* error) {
  const std::string path = ProgramModulePath(file);
  if (path.empty()) {
    *error = std::string("cannot find the ") + what + " " + file + ": the program's own directory is unknown";
    return nullptr;
  }
  // The path has a slash, so the loader takes it as it stands and
  // searches nowhere.
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module) {
    const char* said = dlerror();
    std::string reason = said ? said : "unknown reason";
    // The loader's reason often starts with the file again.
    if (reason.rfind(path + ": ", 0) == 0) reason.erase(0, path.size() + 2);
    if (const std::size_t newline = reason.find('\n'); newline != std::string::npos) reason.resize(newline);
    *error = std::string("cannot load the ") + what + " " + QuoteText(path) + ": " + EscapeText(reason);
    return nullptr;
  }
  void* found = dlsym(module, entry);
  if (!found) {
    *error = std::string("cannot load the ") + what + " " + QuoteText(path) + ": it has no " + entry;
    dlclose(module);
  }
  return found;
}

}  // namespace platform
