// The window display lives in a module of its own, zavovu-window.so beside
// the programs, so a program shown in a terminal or headless never loads
// SDL2 and the desktop libraries it pulls in. The programs load it only
// when the window is chosen (platform/open_window.h) and call its one
// entry point.
//
// The entry point has a C signature so it can be found by name, yet it
// hands back a C++ object: the module and the programs are built together
// by the same compiler from these same headers, against the same shared
// C++ library, so the Console's layout, its virtual calls, the deleting
// destructor and a ProgramExit thrown from inside the window all cross the
// boundary as they would within one program. The module is never unloaded:
// the console's code lives in it.
#pragma once

#include <cstddef>

namespace platform {
class Console;
}

// The module's file name, looked for in the running program's directory.
#define ZAVOVU_WINDOW_MODULE_FILE "zavovu-window.so"
#define ZAVOVU_WINDOW_ENTRY "zavovu_open_window"

extern "C" {

// Opens the window with this title and class. The console, owned by the caller and
// freed with delete; or null with a one-line reason copied into error
// (always terminated, cut to error_size).
using ZavovuOpenWindow = platform::Console* (*)(const char* title, const char* window_class, char* error,
                                                std::size_t error_size);

platform::Console* zavovu_open_window(const char* title, const char* window_class, char* error, std::size_t error_size);
}
