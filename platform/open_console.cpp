/*
 * Opens the console the settings name. Only the headless display can be made here, from a key
 * script parsed first; a script that fails to parse or another display gives null and a reason in
 * error, which must therefore point to a string.
 */
#include "platform/open_console.h"

#include "platform/headless_console.h"
#include "platform/key_script.h"

namespace platform {

std::unique_ptr<Console> OpenConsole(const Settings& settings, ProgramKind kind, std::string* error) {
  (void)kind;
  switch (settings.display) {
    case DisplayKind::kHeadless: {
      KeyScriptError script_error;
      auto keys = ParseKeyScript(settings.keys, &script_error);
      if (!keys) {
        *error = "PC_KEYS: " + script_error.message + " at position " +
                 std::to_string(script_error.position);
        return nullptr;
      }
      return std::make_unique<HeadlessConsole>(std::move(*keys));
    }
    case DisplayKind::kTerminal:
      *error = "the terminal display is not available in this build";
      return nullptr;
    case DisplayKind::kWindow:
      *error = "the window display is not available in this build";
      return nullptr;
  }
  *error = "unknown display";
  // Reached only when display holds none of the values above, since each case returns.
  return nullptr;
}

}  // namespace platform
