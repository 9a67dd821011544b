// Chooses and opens the display the settings ask for.
#pragma once

#include <memory>
#include <string>

#include "platform/console.h"
#include "platform/settings.h"

namespace platform {

// Which program asks: the picture program prefers a window when a desktop
// is there, the magazine the terminal it was started in.
enum class ProgramKind { kTextProgram, kPictureProgram };

// Nothing, with a one-line reason in error, when the display cannot be had.
std::unique_ptr<Console> OpenConsole(const Settings& settings, ProgramKind kind, std::string* error);

// For the headless display, fills error when PC_KEYS does not parse, so a
// bad script is refused as a bad setting before any display opens.
void CheckKeyScript(const Settings& settings, std::string* error);

}  // namespace platform
