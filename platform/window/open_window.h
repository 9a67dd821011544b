// Opens the window display by loading its module (platform/window_module.h)
// from the running program's own directory, on first use only.
#pragma once

#include <memory>
#include <string>

#include "platform/console.h"

namespace platform {

// The window, titled so, of this class (platform/window/window_screen.h);
// nothing, with a one-line reason in error, when the
// module cannot be loaded (naming its file) or the window cannot be opened.
std::unique_ptr<Console> OpenWindow(const std::string& title, const std::string& window_class, std::string* error);

// Where the module is looked for: beside the program file /proc/self/exe
// names. Never the current directory, which is the user's data directory,
// nor any search path. Empty when the program's file cannot be found.
std::string WindowModulePath();

}  // namespace platform
