// Keys pressed in the window, as SDL names them, turned into PC key bytes
// by the translation the window shares with the web page.
#pragma once

#include <SDL_keycode.h>

#include <cstdint>

#include "platform/gui/gui_keys.h"

namespace platform {

// A key going down, with SDL's modifier state.
KeyPress TranslateKeyDown(SDL_Keycode key, std::uint16_t modifiers);

}  // namespace platform
