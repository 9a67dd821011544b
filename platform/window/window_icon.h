// The window's icon: the program's own, the 64x64 icon the build cuts for
// the desktop entries (packaging/icons.cmake), carried by the module.
#pragma once

#include <SDL.h>

#include <string>

namespace platform {

// Sets the icon of the program whose window class this is (zavovu or
// zavovu-picshow); a window without one keeps the desktop's.
void SetProgramIcon(SDL_Window* window, const std::string& window_class);

}  // namespace platform
