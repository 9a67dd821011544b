// The window module's entry point: the only name it exports.
#include "platform/window/window_module.h"

#include <exception>
#include <string>
#include <type_traits>

#include "platform/program_module.h"
#include "platform/window/window_console.h"

extern "C" __attribute__((visibility("default"))) platform::Console* zavovu_open_window(const char* title,
                                                                                        const char* window_class,
                                                                                        char* error,
                                                                                        std::size_t error_size) {
  std::string reason;
  try {
    // A null title or class becomes an empty text, as a std::string cannot be built from null.
    // Once release() lets go of the console, nothing here frees it.
    if (auto console = platform::OpenWindowConsole(title ? title : "", window_class ? window_class : "", &reason))
      return console.release();
  } catch (const std::exception& failure) {
    // A throw while opening ends like a null console, with the exception's text as the reason.
    reason = failure.what();
  }
  // Copied out because reason dies with this call.
  platform::PassModuleReason(reason, error, error_size);
  return nullptr;
}

// The declaration's type and the entry's must agree.
static_assert(std::is_same_v<decltype(&zavovu_open_window), ZavovuOpenWindow>);
