#include "platform/runner/open_console.h"

#include <unistd.h>

#include <cstdlib>

#include "platform/headless/headless_console.h"
#include "platform/headless/key_script.h"
#include "platform/terminal/terminal_console.h"
#include "platform/window/open_window.h"

namespace platform {
namespace {

bool DesktopAvailable() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 && *x11) || (wayland && *wayland);
}

// The window display is a module of its own, loaded only here, so a
// program shown anywhere else never maps SDL2 and the desktop's libraries.
std::unique_ptr<Console> OpenProgramWindow(ProgramKind kind, std::string* error) {
  // The classes the desktop entries name as StartupWMClass.
  if (kind == ProgramKind::kPictureProgram) return OpenWindow("PICSHOW", "zavovu-picshow", error);
  return OpenWindow("ZAVOVU", "zavovu", error);
}

}  // namespace

std::unique_ptr<Console> OpenConsole(const Settings& settings, ProgramKind kind, std::string* error) {
  // The picture shows in a window when a desktop is there and no display
  // was asked for; failing that, in the terminal it was started from.
  if (kind == ProgramKind::kPictureProgram && !settings.display_chosen && DesktopAvailable()) {
    std::string window_error;
    if (auto window = OpenProgramWindow(kind, &window_error)) return window;
  }
  switch (settings.display) {
    case DisplayKind::kHeadless: {
      KeyScriptError script_error;
      auto keys = ParseKeyScript(settings.keys, &script_error);
      if (!keys) {
        *error = DescribeKeyScriptError(script_error);
        return nullptr;
      }
      return std::make_unique<HostConsole>(std::make_unique<HeadlessHost>(std::move(*keys)));
    }
    case DisplayKind::kTerminal:
      return OpenTerminalConsole(STDIN_FILENO, STDOUT_FILENO, error, settings.utf8);
    case DisplayKind::kWindow:
      return OpenProgramWindow(kind, error);
  }
  *error = "unknown display";
  return nullptr;
}

void CheckKeyScript(const Settings& settings, std::string* error) {
  if (settings.display != DisplayKind::kHeadless) return;
  KeyScriptError script_error;
  if (!ParseKeyScript(settings.keys, &script_error)) *error = DescribeKeyScriptError(script_error);
}

}  // namespace platform
