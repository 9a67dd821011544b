/*
 * Gets the window module's entry function, calls it and takes ownership of the console it returns.
 */
#include "platform/window/open_window.h"

#include <array>

#include "platform/program_module.h"
#include "platform/window/window_module.h"

namespace platform {
namespace {

constexpr std::size_t kReasonBytes = 512;

}  // namespace

std::string WindowModulePath() { return ProgramModulePath(ZAVOVU_WINDOW_MODULE_FILE); }

std::unique_ptr<Console> OpenWindow(const std::string& title, const std::string& window_class, std::string* error) {
  // Loaded once and kept: the console's code lives there.
  const auto open = reinterpret_cast<ZavovuOpenWindow>(
      LoadProgramModule(ZAVOVU_WINDOW_MODULE_FILE, ZAVOVU_WINDOW_ENTRY, "window display", error));
  if (!open) return nullptr;
  // The entry writes its reason into a plain buffer; zeroed first, it reads as an empty string if
  // nothing is written. The caller's error must not be null.
  std::array<char, kReasonBytes> reason{};
  std::unique_ptr<Console> console(open(title.c_str(), window_class.c_str(), reason.data(), reason.size()));
  if (!console) *error = reason.data();
  return console;
}

}  // namespace platform
